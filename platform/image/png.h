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
// kept tattoos) and decoding of the game's own pictures (the gallery). The art
// is decoded by the drawing back end. Each platform brings its codec
// (Platform::pngCodec, kept in Services::png): libpng on the desktop, the
// uncompressed one (png_stored.h) in the browser and in plain test engines.
// On failure a call returns false and, when `error` is given, says why; the
// file function's reasons start with the path.
class PngCodec {
public:
    virtual ~PngCodec() = default;

    bool encode(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out, std::string* error = nullptr) const {
        return doEncode(width, height, rgba, out, error);
    }
    // Decodes into RGBA8. Pictures with more than `maxPixels` pixels (or a
    // side over 65536) are refused before any pixel is read, as are damaged
    // and truncated files; `out` is left empty then.
    bool decode(const std::uint8_t* bytes, std::size_t size, PngImage& out, std::string* error = nullptr,
                std::uint64_t maxPixels = std::uint64_t{1} << 24) const {
        return doDecode(bytes, size, out, error, maxPixels);
    }
    // Encodes, then writes the file.
    bool write(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string* error = nullptr) const;

private:
    virtual bool doEncode(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out, std::string* error) const = 0;
    virtual bool doDecode(const std::uint8_t* bytes, std::size_t size, PngImage& out, std::string* error,
                          std::uint64_t maxPixels) const = 0;
};

}  // namespace engine::image
