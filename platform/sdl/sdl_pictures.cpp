/*
 * Decodes a picture file with SDL_image and delivers it as tightly packed RGBA pixels of exactly
 * the size asked for. rasterise checks the size, has decodePictureFile load the file, converts the
 * result to RGBA32, then copies or stretches it into a surface of the final size. The output is
 * filled only once all of that has worked; otherwise it stays empty and the reason is left in why.
 */
#include "platform/sdl/sdl_pictures.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/sdl_threads.h"

namespace engine {

namespace {

class SdlPictureRaster final : public image::PictureRaster {
public:
    bool rasterise(const std::string& fullPath, int width, int height, image::PngImage& out, std::string& why) override {
        out = {};
        if (!image::pictureRasterSizeOk(width, height, why)) return false;
        // The length test keeps the subtraction from wrapping on short paths. Just these two
        // spellings count, so a name ending in ".Svg" is loaded at its own size and stretched.
        const bool svg = fullPath.size() > 4 &&
                         (fullPath.compare(fullPath.size() - 4, 4, ".svg") == 0 || fullPath.compare(fullPath.size() - 4, 4, ".SVG") == 0);
        SDL_Surface* surface = decodePictureFile(fullPath, svg, width, height, why);
        if (!surface) return false;
        // RGBA32 is R, G, B, A in memory on every byte order: the engine's layout.
        SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* converted = sized ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        SDL_FreeSurface(surface);
        if (converted) SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);  // a copy, not blended over the empty surface
        // The stretch needs both surfaces in one 32-bit format, hence the conversion before it. If
        // either surface could not be made, converted is null and ok is false.
        bool ok =
            converted && (converted->w == width && converted->h == height ? SDL_BlitSurface(converted, nullptr, sized, nullptr) == 0
                                                                          : SDL_SoftStretchLinear(converted, nullptr, sized, nullptr) == 0);
        if (ok) {
            out.width = width;
            out.height = height;
            out.rgba.resize(size_t(width) * size_t(height) * 4);
            SDL_LockSurface(sized);
            // Copied row by row because a surface's pitch may be wider than width * 4 bytes, while
            // the output has no padding.
            for (int y = 0; y < height; ++y)
                std::memcpy(out.rgba.data() + size_t(y) * size_t(width) * 4,
                            static_cast<const uint8_t*>(sized->pixels) + size_t(y) * size_t(sized->pitch), size_t(width) * 4);
            SDL_UnlockSurface(sized);
        } else {
            why = SDL_GetError();
        }
        if (converted) SDL_FreeSurface(converted);
        if (sized) SDL_FreeSurface(sized);
        return ok;
    }
    void threadEnding() override { releaseSdlThreadState(); }
};

}  // namespace

// The caller owns the returned surface and must free it.
SDL_Surface* decodePictureFile(const std::string& path, bool svg, int width, int height, std::string& why) {
    SDL_Surface* surface = nullptr;
    if (svg) {
        SDL_RWops* src = SDL_RWFromFile(path.c_str(), "rb");
        if (!src) {
            why = SDL_GetError();
            return nullptr;
        }
        surface = IMG_LoadSizedSVG_RW(src, width, height);
        SDL_RWclose(src);
    } else {
        surface = IMG_Load(path.c_str());
    }
    if (!surface) {
        why = IMG_GetError();
        if (why.empty()) why = "cannot decode the file";
    }
    return surface;
}

std::unique_ptr<image::PictureRaster> makeSdlPictureRaster() { return std::make_unique<SdlPictureRaster>(); }

}  // namespace engine
