#pragma once

#include <memory>

#include "platform/image/picture_raster.h"

namespace engine {

// Art as CPU pixels (a kept tattoo on its body part), drawn by the browser
// from the picture it decoded for the screen. A picture not decoded yet
// cannot be had at once: rasterise says so (and its decoding starts).
std::unique_ptr<image::PictureRaster> makeWebPictureRaster();

}  // namespace engine
