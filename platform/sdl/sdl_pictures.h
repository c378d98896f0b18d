#pragma once

#include <memory>
#include <string>

#include "platform/image/picture_raster.h"

struct SDL_Surface;

namespace engine {

// SDL_image's SVG and PNG decoders as the engine's picture raster. Needs no
// window or video device, so headless runs compose pictures too.
std::unique_ptr<image::PictureRaster> makeSdlPictureRaster();

// A picture file decoded by SDL_image: an SVG rasterised at width x height,
// any other kind at its own size (the sizes are then the caller's to fit).
// Null and why when the file cannot be opened or decoded. Safe on any thread.
SDL_Surface* decodePictureFile(const std::string& path, bool svg, int width, int height, std::string& why);

}  // namespace engine
