#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/png.h"

namespace engine::image {

// PNG without libpng or zlib, for the browser build, which has neither
// (platform/web/png_web.cpp puts these behind encodePng and decodePng).
// Encoding puts the pixels in uncompressed, as deflate's "stored" blocks,
// which every PNG reader takes: about 4 bytes a pixel. Decoding takes such
// files back (8-bit RGB or RGBA, any row filter) and refuses compressed ones,
// which would need an inflater; the game reads back only pictures it wrote.
bool encodeStoredPng(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out, std::string* error = nullptr);
bool decodeStoredPng(const std::uint8_t* bytes, std::size_t size, PngImage& out, std::string* error = nullptr,
                     std::uint64_t maxPixels = std::uint64_t{1} << 24);

}  // namespace engine::image
