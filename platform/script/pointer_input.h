#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/input/input_queue.h"

namespace engine {

class Engine;
struct Command;

// The keys a script's `key` names, in any letter case.
std::optional<Key> keyNamed(std::string name);
inline constexpr const char* kKeyNames = "escape, back, left, right, up, down, enter, space";

// Where a pointer command aims on the screen: its own point, or where its
// object is; empty and why when the object is missing or off screen.
std::optional<Vec2> aimAt(Engine& engine, const Command& c, std::string& why);

// A scrub keeps the pressed pointer circling over its object, fast enough
// that every frame moves it: the point of its k-th frame around centre.
Vec2 scrubPoint(Vec2 centre, int64_t k, int fps);

}  // namespace engine
