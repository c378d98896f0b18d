#pragma once

#include <cstddef>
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

// PNG encoding of tightly packed RGBA8 pixels (screenshots, saved pages).
// On failure returns false and, when `error` is given, says why.
bool encodePng(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out,
               std::string* error = nullptr);
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string* error = nullptr);

// Reads 8-bit RGB or RGBA, non-interlaced PNGs (what writePng and most tools
// write); RGB comes back with alpha 255. Anything else is refused with a reason.
bool decodePng(const std::uint8_t* data, std::size_t size, PngImage& out, std::string* error = nullptr);
bool readPng(const std::string& path, PngImage& out, std::string* error = nullptr);

}  // namespace engine::image
