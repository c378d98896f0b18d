#include "platform/desktop/libpng_codec.h"

#include <png.h>

#include <cstring>

#include "platform/image/png_limits.h"

namespace engine {

using image::PngImage;
using image::png_detail::fail;
using image::png_detail::sizeInRange;

namespace {

struct WriteTarget {
    std::vector<std::uint8_t>* out;
};

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* target = static_cast<WriteTarget*>(png_get_io_ptr(png));
    target->out->insert(target->out->end(), data, data + size);
}

void noFlush(png_structp) {}

// libpng reports errors by longjmp: keep its message and jump back.
void onPngError(png_structp png, png_const_charp message) {
    auto* why = static_cast<std::string*>(png_get_error_ptr(png));
    if (why != nullptr) *why = message != nullptr ? message : "cannot encode";
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

bool allOpaque(const std::uint8_t* rgba, std::size_t pixels) {
    // Whole pixels ANDed together (the compiler does several at a time): the alpha byte stays 255 only if every one is.
    const std::uint8_t alphaBytes[4] = {0, 0, 0, 255};
    std::uint32_t alpha = 0, all = ~std::uint32_t(0);
    std::memcpy(&alpha, alphaBytes, 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, rgba + i * 4, 4);
        all &= pixel;
    }
    return (all & alpha) == alpha;
}

}  // namespace

bool LibpngCodec::doEncode(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out, std::string* error) const {
    out.clear();
    if (!sizeInRange(width, height, error)) return false;
    if (rgba == nullptr) return fail(error, "no pixels");

    std::string why;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, onPngError, onPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return fail(error, "libpng: out of memory");
    }
    WriteTarget target{&out};
    out.reserve(std::size_t(width) * std::size_t(height));
    // An opaque picture (a kept tattoo, a screenshot) goes without its alpha:
    // a quarter less to compress, and a smaller file that reads back the same.
    std::vector<std::uint8_t> rgbRow(allOpaque(rgba, std::size_t(width) * std::size_t(height)) ? std::size_t(width) * 3 : 0);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return fail(error, "libpng: " + (why.empty() ? std::string("cannot encode") : why));
    }
    png_set_write_fn(png, &target, appendBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, rgbRow.empty() ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The game's pictures are flat skin and ink: unfiltered rows at zlib's
    // fastest level come out no larger than libpng's defaults and encode about
    // five times faster (a kept tattoo is written as its level ends).
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + std::size_t(y) * std::size_t(width) * 4;
        if (!rgbRow.empty()) {
            // Packed here: libpng's own filler stripping costs several times as much.
            std::uint8_t* rgb = rgbRow.data();
            for (int x = 0; x < width; ++x, row += 4, rgb += 3) {
                rgb[0] = row[0];
                rgb[1] = row[1];
                rgb[2] = row[2];
            }
            row = rgbRow.data();
        }
        png_write_row(png, const_cast<png_bytep>(row));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool LibpngCodec::doDecode(const std::uint8_t* bytes, std::size_t size, PngImage& out, std::string* error, std::uint64_t maxPixels) const {
    out = {};
    if (bytes == nullptr || size < 8) return fail(error, "not a PNG (too short)");
    if (png_sig_cmp(bytes, 0, 8) != 0) return fail(error, "not a PNG");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) {
        const std::string why = image.message[0] != '\0' ? image.message : "cannot read the header";
        png_image_free(&image);
        return fail(error, "libpng: " + why);
    }
    if (!sizeInRange(image.width, image.height, error, maxPixels)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        const std::string why = image.message[0] != '\0' ? image.message : "cannot decode";
        png_image_free(&image);
        return fail(error, "libpng: " + why);
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba = std::move(rgba);
    return true;
}

}  // namespace engine
