#include "platform/web/web_platform.h"

#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/web/web_js.h"
#include "platform/web/web_pictures.h"
#include "platform/web/web_stage.h"
#include "platform/web/web_store.h"

namespace engine {

namespace {

// The browser knows whether the device is on a network (navigator.onLine), not how.
class BrowserNetworkCheck final : public NetworkCheck {
public:
    Reachability reachability() override { return web_online() ? Reachability::ViaLocalArea : Reachability::NotReachable; }
};

// A new tab, with no way back to the game's page (noopener).
class BrowserLinkOpener final : public LinkOpener {
public:
    explicit BrowserLinkOpener(Log& log) : log_(log) {}
    bool open(const std::string& url) override {
        if (!isWebLink(url)) {
            log_.error("refused to open a link that is not http or https: " + url);
            return false;
        }
        if (!web_open_link(url.c_str())) {
            log_.error("could not open " + url + ": the browser refused a new tab (a pop-up blocker?)");
            return false;
        }
        log_.write("open link " + url);
        return true;
    }

private:
    Log& log_;
};

}  // namespace

// There is no save folder to hold a file: the store is the page's.
std::unique_ptr<Prefs> WebPlatform::openStore(const std::string&, Log& log) {
    return std::make_unique<WebStoragePrefs>(kWebStoreKey, &log);
}

std::unique_ptr<NetworkCheck> WebPlatform::networkCheck() { return std::make_unique<BrowserNetworkCheck>(); }

std::unique_ptr<LinkOpener> WebPlatform::linkOpener(Log& log) { return std::make_unique<BrowserLinkOpener>(log); }

// Pictures the game composes (a kept tattoo) are drawn by the browser too.
std::unique_ptr<image::PictureRaster> WebPlatform::pictureRaster() { return makeWebPictureRaster(); }

std::unique_ptr<FrameStage> WebPlatform::makeStage(Engine& engine, const RunOptions&) { return std::make_unique<WebStage>(engine); }

bool WebPlatform::screenshot(Engine& engine, const std::string& file, std::string& why) {
    WebStage* stage = WebStage::of(engine);
    if (!stage) {
        why = "nothing is drawn in this run";
        return false;
    }
    return stage->screenshot(engine, file, why);
}

}  // namespace engine
