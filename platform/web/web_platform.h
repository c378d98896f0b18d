#pragma once

#include "platform/runner/platform.h"

namespace engine {

// The browser: settings in the page's local storage, uncompressed PNGs (no
// libpng or zlib here), whether the device is online (navigator.onLine),
// links in a new tab, the page's canvas as the stage (WebStage), and art
// decoded by the browser.
class WebPlatform final : public Platform {
public:
    std::unique_ptr<Prefs> openStore(const std::string& saveFolder, Log& log) override;
    std::unique_ptr<NetworkCheck> networkCheck() override;
    std::unique_ptr<LinkOpener> linkOpener(Log& log) override;
    std::unique_ptr<image::PictureRaster> pictureRaster() override;
    std::unique_ptr<FrameStage> makeStage(Engine& engine, const RunOptions& options) override;
    bool screenshot(Engine& engine, const std::string& file, std::string& why) override;
    // The page's files live in its memory: the log keeps about as much as the
    // page's own buffer of its last 2000 lines.
    std::size_t logFileBytes() override { return std::size_t(128) << 10; }
};

}  // namespace engine
