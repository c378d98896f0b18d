/*
 * Translates what a script says about keys and pointers into engine keys and screen positions. The
 * functions keep no state between calls; the caller stores the position and pushes the input.
 */
#include "platform/script/pointer_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/script/script.h"

namespace engine {

namespace {

constexpr float kScrubRadius = 8;
// Seconds for one full circle.
constexpr double kScrubPeriod = 0.2;

}  // namespace

std::optional<Key> keyNamed(std::string name) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    static const std::pair<const char*, Key> names[] = {{"escape", Key::Escape}, {"back", Key::Back},    {"left", Key::Left},
                                                        {"right", Key::Right},   {"up", Key::Up},        {"down", Key::Down},
                                                        {"enter", Key::Enter},   {"return", Key::Enter}, {"space", Key::Space}};
    for (auto& [n, k] : names)
        if (name == n) return k;
    return std::nullopt;
}

std::optional<Vec2> aimAt(Engine& e, const Command& c, std::string& why) {
    if (c.atPoint) return c.point;
    if (!e.find(c.name)) {
        why = "no object at \"" + c.name + "\"";
        return std::nullopt;
    }
    std::optional<Vec2> p = e.services().input->screenPointOf(e, c.name);
    if (!p) why = "\"" + c.name + "\" is not on screen (inactive, or no camera or canvas places it)";
    return p;
}

Vec2 scrubPoint(Vec2 centre, int64_t k, int fps) {
    // At 60 fps a circle takes 12 frames, 30 degrees apart. At 5 fps the product is 1, which would
    // put each frame on the same point, hence the minimum of 4.
    int perCircle = std::max(4, int(std::lround(kScrubPeriod * fps)));
    double angle = 2 * std::numbers::pi * double(k % perCircle) / perCircle;
    return centre + Vec2(float(std::cos(angle)), float(std::sin(angle))) * kScrubRadius;
}

}  // namespace engine
