#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/png.h"

namespace engine::image {

// PNG without libpng or zlib, for builds that have neither (the browser) and
// for plain test engines. Encoding puts the pixels in uncompressed, as
// deflate's "stored" blocks, which every PNG reader takes: about 4 bytes a
// pixel. Decoding takes such files back (8-bit RGB or RGBA, any row filter)
// and refuses compressed ones, which would need an inflater; the game reads
// back only pictures it wrote.
class StoredPngCodec final : public PngCodec {
private:
    bool doEncode(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out, std::string* error) const override;
    bool doDecode(const std::uint8_t* bytes, std::size_t size, PngImage& out, std::string* error, std::uint64_t maxPixels) const override;
};

}  // namespace engine::image
