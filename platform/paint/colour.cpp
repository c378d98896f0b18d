/*
 * Converts colours to and from hex text and holds the fixed palette offered to callers.
 */
#include "platform/paint/colour.h"

#include <array>

#include "platform/core/hex_colour.h"

namespace engine::paint {

namespace {

constexpr std::array<PaletteColour, 19> kPalette{{
    {"Tattoo red", {193, 18, 31, 255}}, {"Crimson", {214, 40, 40, 255}},   {"Rose", {229, 152, 155, 255}},
    {"Coral", {240, 113, 103, 255}},    {"Tangerine", {247, 127, 0, 255}}, {"Marigold", {252, 191, 73, 255}},
    {"Sunflower", {255, 214, 10, 255}}, {"Tan", {224, 172, 105, 255}},     {"Chestnut", {141, 85, 36, 255}},
    {"Olive", {106, 153, 78, 255}},     {"Jade", {42, 157, 143, 255}},     {"Deep teal", {38, 70, 83, 255}},
    {"Sky", {72, 202, 228, 255}},       {"Navy ink", {29, 53, 87, 255}},   {"Violet", {123, 44, 191, 255}},
    {"Charcoal", {52, 58, 64, 255}},    {"Grey", {173, 181, 189, 255}},    {"White", {255, 255, 255, 255}},
    {"Black", {0, 0, 0, 255}},
}};

}  // namespace

// Text that hexColourBytes rejects gives nullopt, not a default colour.
std::optional<Rgba> parseHexColour(std::string_view text) {
    auto bytes = hexColourBytes(text);
    if (!bytes) return std::nullopt;
    return Rgba{(*bytes)[0], (*bytes)[1], (*bytes)[2], (*bytes)[3]};
}

std::string toHexColour(Rgba c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "#";
    const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    // Alpha is written only when it is not 255: {193, 18, 31, 255} gives "#c1121f", and the same
    // ink with alpha 128 gives "#c1121f80".
    const int count = c.a == 255 ? 3 : 4;
    for (int i = 0; i < count; ++i) {
        // High four bits first: 193 >> 4 is 12, 'c', and 193 & 15 is 1, '1'.
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// The span points into static storage, so it stays valid after the call.
std::span<const PaletteColour> defaultPalette() { return kPalette; }

}  // namespace engine::paint
