#include "platform/desktop/desktop_platform.h"

#include "platform/core/engine.h"
#include "platform/desktop/libpng_codec.h"
#include "platform/desktop/sqlite_prefs.h"
#include "platform/desktop/system_services.h"
#include "platform/desktop/window_module.h"
#include "platform/log/log.h"
#include "platform/render/cached_picture_raster.h"
#include "platform/storage/save_folder.h"

namespace engine {

namespace {

// The module's picture raster, loaded with the module on the first picture.
class LazyPictureRaster final : public image::PictureRaster {
public:
    explicit LazyPictureRaster(std::shared_ptr<WindowModule> module) : module_(std::move(module)) {}
    bool rasterise(const std::string& fullPath, int width, int height, image::PngImage& out, std::string& why) override {
        if (!real_ && !triedReal_) {
            triedReal_ = true;
            if (Platform* window = module_->platform()) real_ = window->pictureRaster();
        }
        if (!real_) return image::PictureRaster::rasterise(fullPath, width, height, out, why);
        return real_->rasterise(fullPath, width, height, out, why);
    }

private:
    std::shared_ptr<WindowModule> module_;
    std::unique_ptr<image::PictureRaster> real_;
    bool triedReal_ = false;
};

}  // namespace

DesktopPlatform::DesktopPlatform(std::string windowModule) : module_(std::make_shared<WindowModule>(std::move(windowModule))) {}

DesktopPlatform::~DesktopPlatform() = default;

std::unique_ptr<Prefs> DesktopPlatform::openStore(const std::string& saveFolder, Log& log) {
    std::string why;
    if (!makeFolders(saveFolder, why)) {
        log.error("the save folder " + (saveFolder.empty() ? std::string("(none)") : saveFolder) + " cannot be used (" + why +
                  "); settings last only for this run");
        return std::make_unique<MemoryPrefs>();
    }
    // A first start makes the file while the window opens.
    return std::make_unique<SqlitePrefs>(saveFolder + "/settings.sqlite", &log, 2000, SqlitePrefs::Creation::InBackground);
}

std::unique_ptr<NetworkCheck> DesktopPlatform::networkCheck() { return std::make_unique<SystemNetworkCheck>(); }

std::unique_ptr<LinkOpener> DesktopPlatform::linkOpener(Log& log) { return std::make_unique<SystemLinkOpener>(&log); }

std::shared_ptr<const image::PngCodec> DesktopPlatform::pngCodec() { return std::make_shared<LibpngCodec>(); }

std::unique_ptr<image::PictureRaster> DesktopPlatform::pictureRaster() {
    std::unique_ptr<image::PictureRaster> decoder;
    if (module_->loaded())
        decoder = module_->platform()->pictureRaster();
    else
        decoder = std::make_unique<LazyPictureRaster>(module_);
    // A picture composed before, at that size, comes from the disk without the module's decoders.
    return std::make_unique<CachedPictureRaster>(std::move(decoder), RasterDiskCache::defaultFolder());
}

std::unique_ptr<FrameStage> DesktopPlatform::makeStage(Engine& engine, const RunOptions& options) {
    Platform* window = module_->platform();
    return window ? window->makeStage(engine, options) : nullptr;
}

// Only asked of runs whose stage the module made, so it is loaded by then.
bool DesktopPlatform::screenshot(Engine& engine, const std::string& file, std::string& why) {
    if (!module_->loaded()) {
        why = "this run has no window back end";
        return false;
    }
    return module_->platform()->screenshot(engine, file, why);
}

// In the window back end's message box (loading it, as a window run would).
void DesktopPlatform::showProblem(const std::string& text) {
    if (Platform* window = module_->platform()) window->showProblem(text);
}

}  // namespace engine
