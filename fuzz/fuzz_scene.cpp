// Scene files as the game reads them: parsed, built with every engine and
// studio component registered, then a few frames run. A bad file must end in
// a SceneError (or a logged failure), never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "game/game_setup.h"
#include "platform/core/engine.h"
#include "platform/register_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Engine e(engine::EngineConfig{TATTOO_SOURCE_DIR "/data"});
    engine::registerEngineComponents(e.registry());
    setUpGameEngine(e);
    try {
        e.scenes().loadFromJson(engine::parseSceneText(text, "scenes/Fuzz.json"), "Fuzz", "scenes/Fuzz.json");
        for (int i = 0; i < 4; ++i) e.frame(1.0 / 60);
    } catch (const std::exception&) {
        // Bad scene data, or a scene change to a file that is not there: the runner reports both.
    }
    return 0;
}
