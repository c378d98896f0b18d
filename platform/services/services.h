#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/image/picture_raster.h"
#include "platform/image/png_stored.h"
#include "platform/input/input_queue.h"

namespace engine {

class Log;

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

class NetworkCheck {
public:
    virtual ~NetworkCheck() = default;
    virtual Reachability reachability() = 0;
};

// Always answers the same (tests, and `--network on|off`).
class FixedNetworkCheck final : public NetworkCheck {
public:
    explicit FixedNetworkCheck(bool online) : online_(online) {}
    Reachability reachability() override { return online_ ? Reachability::ViaLocalArea : Reachability::NotReachable; }
    void setOnline(bool online) { online_ = online; }

private:
    bool online_;
};

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Opens an http or https address in the browser; anything else is refused.
    virtual bool open(const std::string& url) = 0;
};

// Remembers what it was asked to open (headless runs and tests).
class RecordingLinkOpener final : public LinkOpener {
public:
    explicit RecordingLinkOpener(Log* log = nullptr) : log_(log) {}
    bool open(const std::string& url) override;
    std::vector<std::string> opened;

private:
    Log* log_;
};

bool isWebLink(const std::string& url);

struct ScreenInfo {
    int width = 1280;
    int height = 720;
    int displayWidth = 1920;
    int displayHeight = 1080;
    bool fullScreen = false;
    // The part of the screen nothing of the device covers (a notch, rounded
    // corners, a home bar), in pixels, origin lower left. Empty: the whole screen.
    Rect safeArea;
};

// The safe area inside the screen: the whole screen when none is reported or
// the report lies wholly outside it.
Rect safeAreaOf(const ScreenInfo& info);

// The window or screen the game runs in. The window back end replaces it.
class Screen {
public:
    virtual ~Screen() = default;
    virtual ScreenInfo info() const { return info_; }
    virtual void setFullScreen(bool fullScreen) { info_.fullScreen = fullScreen; }
    virtual void setResolution(int width, int height, bool fullScreen) {
        info_.width = width;
        info_.height = height;
        info_.fullScreen = fullScreen;
    }
    // What a back end with no info() of its own reports as the safe area.
    virtual void setSafeArea(Rect area) { info_.safeArea = area; }
    // Phones dim the screen after a time-out; -1 keeps it on.
    virtual void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }
    int sleepTimeout() const { return sleepTimeout_; }

protected:
    ScreenInfo info_;
    int sleepTimeout_ = -2;
};

// What the game asks of the machine it runs on.
struct Services {
    std::unique_ptr<NetworkCheck> network = std::make_unique<FixedNetworkCheck>(true);
    std::unique_ptr<LinkOpener> links = std::make_unique<RecordingLinkOpener>();
    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    bool backKeyDown = false;                                            // the back key (Escape) went down this frame
    std::unique_ptr<InputQueue> input = std::make_unique<InputQueue>();  // scripted and bot input for the next frame
    // The calendar: seconds since 1970 UTC, for the date kept with the player's
    // work. Game time never comes from here; tests set a fixed one.
    std::function<std::int64_t()> utcSeconds = [] { return std::int64_t(std::time(nullptr)); };
    std::unique_ptr<image::PictureRaster> pictures =
        std::make_unique<image::PictureRaster>();                                            // art as pixels, for pictures made on the CPU
    std::shared_ptr<const image::PngCodec> png = std::make_shared<image::StoredPngCodec>();  // the platform's PNG codec
    // What the game's setup adds beside these for its components (the ad
    // network, the analytics client): one of each type, kept until the
    // engine goes. The engine itself knows none of them.
    template <class T>
    T& add(std::shared_ptr<T> service) {
        if (!service) throw std::invalid_argument("no service to add");
        std::shared_ptr<void>& slot = added_[std::type_index(typeid(T))];
        if (slot) throw std::logic_error(std::string("a service of this type is there already: ") + typeid(T).name());
        slot = std::move(service);
        return *static_cast<T*>(slot.get());
    }
    // Null when the setup added none.
    template <class T>
    T* find() const {
        auto it = added_.find(std::type_index(typeid(T)));
        return it == added_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> added_;
};

}  // namespace engine
