#include "platform/render/cached_picture_raster.h"

#include <cstring>
#include <vector>

namespace engine {

namespace {

// Turns a picture file's key into the key of its straight-RGBA rasters.
uint64_t rgbaKey(uint64_t fileKey) {
    static constexpr char kTag[] = "straight RGBA bytes";
    return fileKey == 0 ? 0 : hashBytes(kTag, sizeof kTag, fileKey) | 1;
}

}  // namespace

CachedPictureRaster::CachedPictureRaster(std::unique_ptr<image::PictureRaster> inner, std::string cacheFolder)
    : inner_(std::move(inner)), cache_(std::move(cacheFolder)) {}

bool CachedPictureRaster::rasterise(const std::string& fullPath, int width, int height, image::PngImage& out, std::string& why) {
    const uint64_t key = rgbaKey(cache_.fileKey(fullPath));
    std::vector<uint32_t> pixels;
    if (key != 0 && cache_.load(key, width, height, pixels)) {
        out = {};
        out.width = width;
        out.height = height;
        out.rgba.resize(pixels.size() * 4);
        std::memcpy(out.rgba.data(), pixels.data(), out.rgba.size());
        return true;
    }
    if (!inner_ || !inner_->rasterise(fullPath, width, height, out, why)) return false;
    if (key != 0 && out.width == width && out.height == height && out.rgba.size() == size_t(width) * size_t(height) * 4)
        cache_.store(key, width, height, out.rgba.data(), size_t(width) * 4);
    return true;
}

}  // namespace engine
