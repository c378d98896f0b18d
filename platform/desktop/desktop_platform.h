#pragma once

#include <memory>
#include <string>

#include "platform/runner/platform.h"

namespace engine {

class WindowModule;

// The desktop (Linux): settings in SQLite in the save folder, PNGs through
// libpng, the network from the machine's interfaces, links through xdg-open.
// The window, its drawing and sound, the screenshot and the art decoders come
// from the window back end's module (window_module.h), loaded only when a run
// needs them; pictures composed before at the same size come from the raster
// disk cache without it.
class DesktopPlatform : public Platform {
public:
    // `windowModule`: the back end's name (tattoo-<name>.so beside the
    // executable); empty: this build runs headless only.
    explicit DesktopPlatform(std::string windowModule);
    ~DesktopPlatform() override;

    std::unique_ptr<Prefs> openStore(const std::string& saveFolder, Log& log) override;
    std::unique_ptr<NetworkCheck> networkCheck() override;
    std::unique_ptr<LinkOpener> linkOpener(Log& log) override;
    std::shared_ptr<const image::PngCodec> pngCodec() override;
    std::unique_ptr<image::PictureRaster> pictureRaster() override;
    std::unique_ptr<FrameStage> makeStage(Engine& engine, const RunOptions& options) override;
    bool screenshot(Engine& engine, const std::string& file, std::string& why) override;
    void showProblem(const std::string& text) override;

private:
    std::shared_ptr<WindowModule> module_;
};

}  // namespace engine
