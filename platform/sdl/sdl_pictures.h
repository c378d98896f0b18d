#pragma once

#include <memory>

#include "platform/image/picture_raster.h"

namespace engine {

// SDL_image's SVG and PNG decoders as the engine's picture raster. Needs no
// window or video device, so headless runs compose pictures too.
std::unique_ptr<image::PictureRaster> makeSdlPictureRaster();

}  // namespace engine
