#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/math.h"

namespace engine {

// "#rrggbb" or "#rrggbbaa" (either case) as its bytes, alpha 255 when it is left out; nullopt for
// anything else. Scene fields, animation keys and painting pages all write colours so.
std::optional<std::array<std::uint8_t, 4>> hexColourBytes(std::string_view text);

// The same colour with components from 0 to 1.
std::optional<Color> colorFromHex(std::string_view text);

}  // namespace engine
