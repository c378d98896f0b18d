// Colouring page files: parsed and, when small enough to stay fast, their
// outline rasterised. Bad files throw PageConfigError.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/paint/page_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    try {
        engine::paint::PageConfig page = engine::paint::parsePageConfig(j, "pages/fuzz.json");
        if (int64_t(page.width) * page.height <= 512 * 512) (void)engine::paint::rasteriseOutline(page);
    } catch (const engine::paint::PageConfigError&) {
    }
    return 0;
}
