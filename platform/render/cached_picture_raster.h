#pragma once

#include <memory>
#include <string>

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
class CachedPictureRaster final : public image::PictureRaster {
public:
    CachedPictureRaster(std::unique_ptr<image::PictureRaster> inner, std::string cacheFolder);
    bool rasterise(const std::string& fullPath, int width, int height, image::PngImage& out, std::string& why) override;

    const RasterDiskCache& cache() const { return cache_; }

private:
    std::unique_ptr<image::PictureRaster> inner_;
    RasterDiskCache cache_;
};

}  // namespace engine
