#pragma once

#include "platform/runner/platform.h"

namespace engine {

// The SDL window as a platform's stage: a window unless --headless, an
// offscreen target with --headless --render; SDL_image's decoders for the
// pictures the game composes; screenshots of what the stage draws. The
// desktop platform takes these from tattoo-sdl.so (its entry point,
// tattoo_make_window_platform, makes one); the rest is Platform's own.
class SdlPlatform final : public Platform {
public:
    std::unique_ptr<image::PictureRaster> pictureRaster() override;
    std::unique_ptr<FrameStage> makeStage(Engine& engine, const RunOptions& options) override;
    bool screenshot(Engine& engine, const std::string& file, std::string& why) override;
    void showProblem(const std::string& text) override;
};

// Blocks of at least this size get a mapping of their own from malloc once a
// window or offscreen target is made (keepLargeBuffersApart), so the memory of
// a raster let go returns to the system.
inline constexpr int kOwnMappingBytes = 256 * 1024;
void keepLargeBuffersApart();

}  // namespace engine
