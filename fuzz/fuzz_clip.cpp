// Animation clip files: parsed, then sampled and applied to a small object
// tree at times around and past the clip. Bad files throw AssetError.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/anim/animation_clip.h"
#include "platform/core/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    std::shared_ptr<engine::AnimationClip> clip;
    try {
        clip = engine::AnimationClip::fromJson(j, "clips/fuzz.json");
    } catch (const engine::AssetError&) {
        return 0;
    }
    engine::Engine e;
    engine::GameObject& root = e.createObject("Root");
    engine::GameObject& arm = e.createObject("Arm", &root);
    e.createObject("Hand", &arm);
    clip->reportMissingTargets(root, e.log(), "fuzz");
    for (double t : {-1.0, 0.0, 0.25, 0.5, double(clip->length), double(clip->length) * 2 + 0.1, 1e9}) clip->apply(root, clip->clipTime(t));
    return 0;
}
