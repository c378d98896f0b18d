#pragma once

#include <string>

#include "platform/image/png.h"

namespace engine::image {

// The sizes pictures are rasterised at for the CPU: 1 to kMaxPictureRasterSide
// pixels a side. Any other is refused with why, before a decoder is asked.
inline constexpr int kMaxPictureRasterSide = 8192;
inline bool pictureRasterSizeOk(int width, int height, std::string& why) {
    if (width >= 1 && height >= 1 && width <= kMaxPictureRasterSide && height <= kMaxPictureRasterSide) return true;
    why = "picture size " + std::to_string(width) + "x" + std::to_string(height) + " out of range";
    return false;
}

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
    // A picture that will be asked for at that size: one that can make it
    // ahead, off the caller's thread, does, so the ask finds it ready.
    virtual void prepare(const std::string& fullPath, int width, int height) {}
    // Told by a thread that called rasterise, as that thread ends: a decoder
    // that keeps state per thread lets go of that thread's.
    virtual void threadEnding() {}
};

}  // namespace engine::image
