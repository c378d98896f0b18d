#include "platform/image/png.h"

#include <png.h>

#include <cstring>
#include <fstream>

namespace engine::image {

namespace {

// Keeps an image under 1 GiB and every size computation in range.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;
constexpr std::uint32_t kMaxSide = 1u << 16;

bool fail(std::string* error, const std::string& what) {
    if (error != nullptr) *error = what;
    return false;
}

}  // namespace

bool encodePng(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out, std::string* error) {
    if (width < 1 || height < 1 || static_cast<std::uint32_t>(width) > kMaxSide ||
        static_cast<std::uint32_t>(height) > kMaxSide ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels) {
        return fail(error, "image size " + std::to_string(width) + "x" + std::to_string(height) + " out of range");
    }
    if (rgba == nullptr) return fail(error, "no pixels");

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const png_int_32 stride = width * 4;

    // Room for the worst case (no compression at all), so one pass encodes.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba, stride, nullptr)) {
        const std::string why = image.message[0] != '\0' ? image.message : "cannot encode";
        png_image_free(&image);
        out.clear();
        return fail(error, "libpng: " + why);
    }
    out.resize(size);
    return true;
}

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string* error) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!encodePng(width, height, rgba, bytes, &why)) return fail(error, path + ": " + why);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return fail(error, path + ": cannot open for writing");
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) return fail(error, path + ": write failed");
    return true;
}

bool decodePng(const std::uint8_t* bytes, std::size_t size, PngImage& out, std::string* error, std::uint64_t maxPixels) {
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
    const std::uint64_t pixels = std::uint64_t(image.width) * std::uint64_t(image.height);
    if (image.width < 1 || image.height < 1 || image.width > kMaxSide || image.height > kMaxSide || pixels > maxPixels ||
        pixels > kMaxPixels) {
        const std::string why = "image size " + std::to_string(image.width) + "x" + std::to_string(image.height) + " out of range";
        png_image_free(&image);
        return fail(error, why);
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

}  // namespace engine::image
