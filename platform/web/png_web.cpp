// The browser build's PNG: no libpng or zlib there, so the stored-block codec
// (platform/image/png_stored.h). In the web build this file takes the place of
// platform/image/png.cpp.
#include <fstream>

#include "platform/image/png.h"
#include "platform/image/png_stored.h"

namespace engine::image {

bool encodePng(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out, std::string* error) {
    return encodeStoredPng(width, height, rgba, out, error);
}

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string* error) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!encodePng(width, height, rgba, bytes, &why)) {
        if (error) *error = path + ": " + why;
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file) file.close();
    if (!file) {
        if (error) *error = path + ": cannot be written";
        return false;
    }
    return true;
}

bool decodePng(const std::uint8_t* bytes, std::size_t size, PngImage& out, std::string* error, std::uint64_t maxPixels) {
    return decodeStoredPng(bytes, size, out, error, maxPixels);
}

}  // namespace engine::image
