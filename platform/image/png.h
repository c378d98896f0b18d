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

// PNG encoding of tightly packed RGBA8 pixels (screenshots, saved pages,
// kept tattoos), through libpng. The art is decoded by the drawing back end;
// the game reads back only its own pictures of the save folder (the gallery).
// On failure returns false and, when `error` is given, says why; the file
// function's reasons start with the path.
bool encodePng(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out,
               std::string* error = nullptr);
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string* error = nullptr);

// Decodes a PNG of any colour type into RGBA8. Pictures with more than
// `maxPixels` pixels (or a side over 65536) are refused before any pixel is
// read, as are damaged and truncated files; `out` is left empty then.
bool decodePng(const std::uint8_t* bytes, std::size_t size, PngImage& out, std::string* error = nullptr,
               std::uint64_t maxPixels = std::uint64_t{1} << 24);

}  // namespace engine::image
