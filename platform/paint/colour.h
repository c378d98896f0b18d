#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::paint {

// One canvas pixel, in the byte order textures and PNGs expect (r, g, b, a).
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
};
static_assert(sizeof(Rgba) == 4);

// The canvas keeps pixels as 32-bit words with the same memory layout as Rgba,
// so a page buffer can be handed to a texture upload as bytes.
constexpr std::uint32_t packRgba(Rgba c) { return std::bit_cast<std::uint32_t>(c); }
constexpr Rgba unpackRgba(std::uint32_t v) { return std::bit_cast<Rgba>(v); }

inline constexpr Rgba kOutlineColour{0, 0, 0, 255};

// "#rrggbb" or "#rrggbbaa"; nullopt for anything else.
std::optional<Rgba> parseHexColour(std::string_view text);
std::string toHexColour(Rgba c);

struct PaletteColour {
    std::string_view name;
    Rgba colour;
};

// The inks on the studio's colouring tray: warm tattoo inks first, then basics.
std::span<const PaletteColour> defaultPalette();

// Brush tip diameters offered on the tray, in page pixels.
inline constexpr std::array<int, 4> kBrushDiameters{4, 8, 16, 32};

}  // namespace engine::paint
