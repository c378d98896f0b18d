#include "platform/app/runner.h"

#include <cstdio>

#include "platform/core/engine.h"

namespace engine {

int runMain(int argc, char** argv, RegisterComponents registerComponents) {
    Engine e(EngineConfig{TATTOO_SOURCE_DIR "/data", 1});
    registerComponents(e.registry());
    std::printf("tattoo-studio: runner not finished\n");
    return 0;
}

}  // namespace engine
