/*
 * Answers picture requests from a disk cache and falls back on the inner raster when an entry is
 * missing, storing the result for next time. The worker started by prepare and the caller's thread
 * in rasterise share one decode step and one key, so what the first stores the second finds. A
 * file key of 0 turns caching off: the worker then decodes nothing and rasterise decodes on each
 * call.
 */
#include "platform/render/cached_picture_raster.h"

#include <filesystem>

namespace engine {

namespace {

// Turns a picture file's key into the key of its straight-RGBA rasters.
uint64_t rgbaKey(uint64_t fileKey) {
    static constexpr char kTag[] = "straight RGBA bytes";
    // The low bit is forced on so that a real key never comes out as 0, which means no key.
    return fileKey == 0 ? 0 : hashBytes(kTag, sizeof kTag, fileKey) | 1;
}

}  // namespace

CachedPictureRaster::CachedPictureRaster(std::unique_ptr<image::PictureRaster> inner, std::string cacheFolder)
    : inner_(std::move(inner)), cache_(std::move(cacheFolder)) {}

// The worker uses the cache and the inner raster of this object, so it must end before they are
// destroyed.
CachedPictureRaster::~CachedPictureRaster() { finishPreparing(); }

void CachedPictureRaster::finishPreparing() {
    if (preparing_.joinable()) preparing_.join();
}

void CachedPictureRaster::prepare(const std::string& fullPath, int width, int height) {
    std::string why;
    if (cache_.folder().empty() || !inner_ || !image::pictureRasterSizeOk(width, height, why)) return;
    if (preparing_.joinable()) {
        if (!prepared_) return;  // one at a time
        // A finished thread stays joinable, and assigning over a joinable std::thread would end
        // the program.
        preparing_.join();
    }
    prepared_ = false;
    preparing_ = std::thread([this, fullPath, width, height] {
        const uint64_t key = rgbaKey(cache_.fileKey(fullPath));
        std::error_code ec;
        if (key != 0 && !std::filesystem::exists(cache_.pathOf(key, width, height), ec)) {
            image::PngImage out;
            std::string ignored;
            decode(fullPath, key, width, height, out, ignored);
        }
        inner_->threadEnding();
        prepared_ = true;
    });
}

bool CachedPictureRaster::decode(const std::string& fullPath, uint64_t key, int width, int height, image::PngImage& out, std::string& why) {
    if (!inner_ || !inner_->rasterise(fullPath, width, height, out, why)) return false;
    if (key != 0 && out.width == width && out.height == height && out.rgba.size() == size_t(width) * size_t(height) * 4)
        cache_.store(key, width, height, out.rgba.data(), size_t(width) * 4);
    return true;
}

bool CachedPictureRaster::rasterise(const std::string& fullPath, int width, int height, image::PngImage& out, std::string& why) {
    out = {};
    if (!image::pictureRasterSizeOk(width, height, why)) return false;
    finishPreparing();
    const uint64_t key = rgbaKey(cache_.fileKey(fullPath));
    if (key != 0) {
        out.rgba.resize(size_t(width) * size_t(height) * 4);
        if (cache_.load(key, width, height, out.rgba.data(), size_t(width) * 4)) {
            out.width = width;
            out.height = height;
            return true;
        }
        out = {};
    }
    return decode(fullPath, key, width, height, out, why);
}

}  // namespace engine
