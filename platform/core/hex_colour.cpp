/*
 * Parses hex colour text into four bytes and scales those to floats; both functions refuse the
 * same malformed text.
 */
#include "platform/core/hex_colour.h"

namespace engine {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::array<std::uint8_t, 4>> hexColourBytes(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // The preset 255 remains as alpha for seven characters, where i stops at 2; nine characters
    // reach i = 3 and overwrite it. "#ff8000" gives 255, 128, 0, 255.
    std::array<std::uint8_t, 4> bytes{0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = hexDigit(text[1 + i * 2]);
        const int lo = hexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return bytes;
}

std::optional<Color> colorFromHex(std::string_view text) {
    auto b = hexColourBytes(text);
    if (!b) return std::nullopt;
    return Color{(*b)[0] / 255.0f, (*b)[1] / 255.0f, (*b)[2] / 255.0f, (*b)[3] / 255.0f};
}

}  // namespace engine
