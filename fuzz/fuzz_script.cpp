// Scenario scripts: any text either parses or throws ScriptError naming the line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        engine::Script s = engine::parseScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.script");
        for (const auto& c : s.commands) (void)c.needsScene();
    } catch (const engine::ScriptError&) {
    }
    return 0;
}
