#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::image {

// 8-bit RGBA pixels, rows top to bottom, width * 4 bytes per row.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// PNG encoding of tightly packed RGBA8 pixels (screenshots, saved pages),
// through libpng. The game writes PNGs but never reads them back: pictures
// are decoded by the drawing back end. On failure returns false and, when
// `error` is given, says why; the file function's reasons start with the path.
bool encodePng(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out,
               std::string* error = nullptr);
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string* error = nullptr);

}  // namespace engine::image
