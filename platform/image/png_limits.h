#pragma once

// What the two PNG codecs (platform/desktop/libpng_codec.cpp, png_stored.cpp) share:
// the sizes they take and how they say why they refuse.
#include <cstdint>
#include <string>

namespace engine::image::png_detail {

// Keeps an image under 1 GiB and every size computation in range.
inline constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;
inline constexpr std::int64_t kMaxSide = std::int64_t{1} << 16;

// False, with `what` in `error` when one is given.
inline bool fail(std::string* error, const std::string& what) {
    if (error != nullptr) *error = what;
    return false;
}

// 1 to kMaxSide a side and at most `maxPixels` (and kMaxPixels) in all; else
// false, saying "image size WxH out of range".
inline bool sizeInRange(std::int64_t width, std::int64_t height, std::string* error, std::uint64_t maxPixels = kMaxPixels) {
    if (width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide) {
        const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
        if (pixels <= maxPixels && pixels <= kMaxPixels) return true;
    }
    return fail(error, "image size " + std::to_string(width) + "x" + std::to_string(height) + " out of range");
}

}  // namespace engine::image::png_detail
