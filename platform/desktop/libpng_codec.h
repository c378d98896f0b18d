#pragma once

#include "platform/image/png.h"

namespace engine {

// The desktop's PNG codec, through libpng: pictures are compressed (unfiltered
// rows at zlib's fastest level) and any PNG decodes.
class LibpngCodec final : public image::PngCodec {
private:
    bool doEncode(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out, std::string* error) const override;
    bool doDecode(const std::uint8_t* bytes, std::size_t size, image::PngImage& out, std::string* error,
                  std::uint64_t maxPixels) const override;
};

}  // namespace engine
