#include "platform/sdl/sdl_platform.h"

#include <SDL2/SDL.h>
#include <malloc.h>

#include <cstdio>

#include "platform/render/raster_cache.h"
#include "platform/runner/runner.h"
#include "platform/sdl/sdl_pictures.h"
#include "platform/sdl/sdl_stage.h"

namespace engine {

void keepLargeBuffersApart() {
#ifdef M_MMAP_THRESHOLD
    // Picture rasters (a few hundred KB to 15 MB each) come and go with the
    // scenes. By default malloc raises its own threshold to the largest block
    // freed so far, after which such rasters are carved from the heap, and a
    // heap freed in the middle keeps its pages: a level's peak then holds
    // 20-30 MB that no raster uses. A fixed threshold maps each large block on
    // its own and gives it back when the raster goes.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

std::unique_ptr<FrameStage> SdlPlatform::makeStage(Engine& engine, const RunOptions& o) {
    keepLargeBuffersApart();
    DisplayOptions d;
    d.window = !o.headless;
    if (o.width > 0) d.width = o.width;
    if (o.height > 0) d.height = o.height;
    d.fullscreen = o.fullscreen;
    d.renderer = o.renderer == "gl" ? RendererChoice::Gl : o.renderer == "software" ? RendererChoice::Software : RendererChoice::Automatic;
    d.sound = !o.headless;
    d.screenshotFolder = o.saveDir;
    d.rasterCacheFolder = RasterDiskCache::defaultFolder();
    std::string why;
    auto stage = SdlStage::create(engine, d, &why);
    if (!stage) std::fprintf(stderr, "tattoo-studio: %s\n", why.c_str());
    return stage;
}

// Pictures the game composes (a kept tattoo) are decoded the same way with or without a window.
std::unique_ptr<image::PictureRaster> SdlPlatform::pictureRaster() { return makeSdlPictureRaster(); }

bool SdlPlatform::screenshot(Engine& engine, const std::string& file, std::string& why) {
    SdlStage* stage = SdlStage::of(engine);
    if (!stage) {
        why = "nothing is drawn in this run (use --render with --headless)";
        return false;
    }
    return stage->screenshot(engine, file, why);
}

void SdlPlatform::showProblem(const std::string& text) {
    // Blocks until the player closes it; without a display there is only the standard error's copy.
    // With the video driver up, the box is that driver's own (SDL would otherwise try zenity first).
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tattoo Studio", text.c_str(), nullptr) != 0)
        std::fprintf(stderr, "tattoo-studio: the message cannot be shown in a window: %s\n", SDL_GetError());
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine

// The entry point of the tattoo-sdl.so module (platform/desktop/window_module.h).
extern "C" __attribute__((visibility("default"))) engine::Platform* tattoo_make_window_platform() { return new engine::SdlPlatform(); }
