#pragma once

#include <string>

#include "platform/image/png.h"

namespace engine::image {

// Turns a picture file (SVG or PNG art of the data folder) into RGBA pixels of
// a given size, for pictures the game composes on the CPU (a kept tattoo on
// its body part). The engine has no decoder of its own; the SDL back end puts
// SDL_image's in place, in a window and headless alike. This one has none.
class PictureRaster {
public:
    virtual ~PictureRaster() = default;
    virtual bool rasterise(const std::string& fullPath, int width, int height, PngImage& out, std::string& why) {
        why = "this build has no picture decoder";
        return false;
    }
};

}  // namespace engine::image
