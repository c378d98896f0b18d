/*
 * Saves pixels as a PNG file through whichever codec the object implements.
 */
#include "platform/image/png.h"

#include <fstream>

namespace engine::image {

bool PngCodec::write(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string* error) const {
    std::vector<std::uint8_t> bytes;
    std::string why;
    auto fail = [&](const std::string& what) {
        if (error) *error = path + ": " + what;
        return false;
    };
    // Encoding comes before the file is opened, so refused pixels leave an existing file
    // untouched.
    if (!encode(width, height, rgba, bytes, &why)) return fail(why);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return fail("cannot open for writing");
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Checked after close, because buffered bytes may fail to reach the disk only then.
    if (!file) return fail("write failed");
    return true;
}

}  // namespace engine::image
