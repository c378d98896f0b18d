/*
 * Puts a disk cache in front of another picture rasteriser. A request has its size checked, gets a
 * key from the file, tries the cache and then falls back to the inner rasteriser, whose result is
 * stored for next time. A key of 0 skips both the load and the store.
 */
#include "platform/render/cached_picture_raster.h"

namespace engine {

namespace {

// Turns a picture file's key into the key of its straight-RGBA rasters.
uint64_t rgbaKey(uint64_t fileKey) {
    static constexpr char kTag[] = "straight RGBA bytes";
    // Setting the lowest bit keeps a real key from becoming 0, which means no key.
    return fileKey == 0 ? 0 : hashBytes(kTag, sizeof kTag, fileKey) | 1;
}

}  // namespace

CachedPictureRaster::CachedPictureRaster(std::unique_ptr<image::PictureRaster> inner, std::string cacheFolder)
    : inner_(std::move(inner)), cache_(std::move(cacheFolder)) {}

bool CachedPictureRaster::rasterise(const std::string& fullPath, int width, int height, image::PngImage& out, std::string& why) {
    out = {};
    if (!image::pictureRasterSizeOk(width, height, why)) return false;
    const uint64_t key = rgbaKey(cache_.fileKey(fullPath));
    if (key != 0) {
        out.rgba.resize(size_t(width) * size_t(height) * 4);
        if (cache_.load(key, width, height, out.rgba.data(), size_t(width) * 4)) {
            out.width = width;
            out.height = height;
            return true;
        }
        // A failed load can leave pixels behind; the inner rasteriser starts from an empty image.
        out = {};
    }
    if (!inner_ || !inner_->rasterise(fullPath, width, height, out, why)) return false;
    if (key != 0 && out.width == width && out.height == height && out.rgba.size() == size_t(width) * size_t(height) * 4)
        cache_.store(key, width, height, out.rgba.data(), size_t(width) * 4);
    return true;
}

}  // namespace engine
