#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/image/picture_raster.h"
#include "platform/render/raster_cache.h"

namespace engine {

// A picture raster that keeps what another one made in the raster disk cache,
// so a kept tattoo's body part is decoded once per picture and size rather
// than once per run (and a headless run finds it without loading the window
// back end's decoders at all). Kept apart from the renderer's rasters of the
// same files: these are straight RGBA bytes, the renderer's are its texture
// format. The cache is only an aid: when it cannot be read or written the
// inner raster decodes as before.
//
// prepare makes a raster the cache does not hold on a thread of its own and
// keeps it there, so the frame that composes only reads it (a close-up's SVG
// takes 10-15 ms to decode, on the level's last frame). One at a time; a
// rasterise waits for it first, so the inner raster is never used from two
// threads at once.
class CachedPictureRaster final : public image::PictureRaster {
public:
    CachedPictureRaster(std::unique_ptr<image::PictureRaster> inner, std::string cacheFolder);
    ~CachedPictureRaster() override;
    bool rasterise(const std::string& fullPath, int width, int height, image::PngImage& out, std::string& why) override;
    void prepare(const std::string& fullPath, int width, int height) override;
    void threadEnding() override {
        if (inner_) inner_->threadEnding();
    }

    const RasterDiskCache& cache() const { return cache_; }

private:
    bool decode(const std::string& fullPath, uint64_t key, int width, int height, image::PngImage& out, std::string& why);
    void finishPreparing();

    std::unique_ptr<image::PictureRaster> inner_;
    RasterDiskCache cache_;
    std::thread preparing_;
    std::atomic<bool> prepared_{false};  // preparing_ has finished
};

}  // namespace engine
