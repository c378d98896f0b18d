#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/screen_overlay.h"
#include "platform/input/input_queue.h"
#include "platform/log/json_lines.h"

namespace engine {

class Engine;

// The game's ad network: an offline house-ad network that serves the game's
// own cards. It behaves like a real client (formats, requests with extras,
// answers on a later frame, full-screen ads that take the screen until the
// player closes them) and never leaves the machine. See docs/ads.md.

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, Banner, AppOpen };
enum class AdSize { SmartBanner, MediumRectangle };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

// Names used in ad-requests.jsonl and by scripts: "interstitial", "rewarded",
// "rewarded_interstitial", "banner", "app_open"; "smart_banner", "medium_rectangle";
// "top", "bottom_right", ...; "landscape_left", ...
const char* adFormatName(AdFormat f);
const char* adSizeName(AdSize s);
const char* adPositionName(AdPosition p);
const char* orientationName(ScreenOrientation o);
bool adFormatNamed(const std::string& name, AdFormat& out);

// Named string extras, in the order they were added; a key added twice keeps its last value.
struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;
    AdRequest& addExtra(std::string key, std::string value);
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string type = "reward";
    double amount = 1;
};

// Handlers attached to one event of an ad object. Handlers may attach and
// detach while the event fires; those attached during it wait for the next.
template <class... A>
class AdEvent {
public:
    using Id = uint64_t;
    Id attach(std::function<void(A...)> fn) {
        handlers_.emplace_back(next_, std::move(fn));
        return next_++;
    }
    void detach(Id id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == id) {
                handlers_.erase(it);
                return;
            }
    }
    size_t size() const { return handlers_.size(); }
    void fire(A... args) const {
        auto copy = handlers_;
        for (auto& [id, fn] : copy)
            if (attached(id)) fn(args...);
    }

private:
    bool attached(Id id) const {
        for (auto& h : handlers_)
            if (h.first == id) return true;
        return false;
    }
    std::vector<std::pair<Id, std::function<void(A...)>>> handlers_;
    Id next_ = 1;
};

class AdNetwork;
template <class R>
struct RecordDescribe;

// One of the house network's cards: what an ad shows, and where a tap on it
// leads (a name the game gives a meaning to; empty: nowhere).
struct HouseCard {
    std::string title;
    std::string line;
    std::string link;
    static void describe(RecordDescribe<HouseCard>& d);  // scene data (HouseAdUnits)
};

// What one ad-unit id does on the house network: scene data (HouseAdUnits)
// and script verbs set it. Unknown ids fail their loads, as on a real network.
struct AdUnitBehaviour {
    bool fills = true;
    double loadSeconds = 0.5;  // real time from the request to the answer
    double videoSeconds = 15;  // rewarded formats: how long the video runs before it grants
};

// One ad of the network. Objects are shared between the game and the network;
// a network that has gone leaves them inert.
class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    enum class State { New, Loading, Loaded, Failed, Showing, Shown, Destroyed };
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    const std::string& unitId() const { return unit_; }
    AdFormat format() const { return format_; }
    State state() const { return state_; }
    // Loaded and not yet shown or destroyed.
    bool isLoaded() const { return state_ == State::Loaded; }

protected:
    AdObject(std::weak_ptr<AdNetwork> network, AdFormat format, std::string unit)
        : network_(std::move(network)), format_(format), unit_(std::move(unit)) {}
    friend class AdNetwork;
    std::weak_ptr<AdNetwork> network_;
    AdFormat format_;
    std::string unit_;
    State state_ = State::New;
    uint64_t ticket_ = 0;  // the load the next answer belongs to
};

class InterstitialAd final : public AdObject {
public:
    // The loaded or failed-to-load event follows on a later frame.
    void load(const AdRequest& request);
    // Full screen until the player closes it; does nothing unless loaded.
    void show();
    void destroy();
    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;

    InterstitialAd(std::weak_ptr<AdNetwork> n, std::string unit) : AdObject(std::move(n), AdFormat::Interstitial, std::move(unit)) {}
};

class RewardedAd final : public AdObject {
public:
    void load(const AdRequest& request);
    // A video card with a countdown; it grants (onUserEarnedReward) only when watched to the end.
    void show();
    void destroy();
    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<const AdReward&> onUserEarnedReward;

    RewardedAd(std::weak_ptr<AdNetwork> n, std::string unit) : AdObject(std::move(n), AdFormat::Rewarded, std::move(unit)) {}
};

// Received already loaded, through AdNetwork::loadRewardedInterstitial.
class RewardedInterstitialAd final : public AdObject {
public:
    // The earned-reward callback runs on a later frame, once the video has run to its end.
    // A second show of the same ad fails to present.
    void show(std::function<void(const AdReward&)> userEarnedReward);
    AdEvent<const AdError&> onAdFailedToPresentFullScreenContent;
    AdEvent<> onAdClosed;

    RewardedInterstitialAd(std::weak_ptr<AdNetwork> n, std::string unit)
        : AdObject(std::move(n), AdFormat::RewardedInterstitial, std::move(unit)) {}

private:
    friend class AdNetwork;
    std::function<void(const AdReward&)> earned_;
};

class BannerView final : public AdObject {
public:
    // Banners show once loaded if show() was asked for (before or after the load).
    void load(const AdRequest& request);
    void show();
    void hide();
    void destroy();
    bool wantsShown() const { return shown_; }
    // Loaded, asked to show, not destroyed: on screen.
    bool onScreen() const { return shown_ && state_ == State::Loaded; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;

    BannerView(std::weak_ptr<AdNetwork> n, std::string unit, AdSize size, AdPosition position)
        : AdObject(std::move(n), AdFormat::Banner, std::move(unit)), size_(size), position_(position) {}

private:
    AdSize size_;
    AdPosition position_;
    bool shown_ = true;  // a new view shows itself once loaded unless hidden
};

// Received already loaded, through AdNetwork::loadAppOpen.
class AppOpenAd final : public AdObject {
public:
    void show();
    AdEvent<> onAdClosed;

    AppOpenAd(std::weak_ptr<AdNetwork> n, std::string unit) : AdObject(std::move(n), AdFormat::AppOpen, std::move(unit)) {}
};

// On screen the network is an overlay (screen_overlay.h): its ads take the input
// that lands on them before the game does, and are drawn over the scene.
class AdNetwork : public ScreenOverlay, public std::enable_shared_from_this<AdNetwork> {
public:
    explicit AdNetwork(Engine& engine);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // Initialises once; the completion runs on a later frame (a second call
    // after that completes on the next frame too).
    void initialize(std::function<void()> onInitialized);
    bool initialized() const { return initialized_; }

    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unit);
    std::shared_ptr<RewardedAd> createRewarded(const std::string& unit);
    std::shared_ptr<BannerView> createBanner(const std::string& unit, AdSize size, AdPosition position);
    // The completion gets the ad, or null and an error.
    using RewardedInterstitialLoaded = std::function<void(std::shared_ptr<RewardedInterstitialAd>, const AdError*)>;
    void loadRewardedInterstitial(const std::string& unit, const AdRequest& request, RewardedInterstitialLoaded done);
    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd>, const AdError*)>;
    void loadAppOpen(const std::string& unit, ScreenOrientation orientation, const AdRequest& request, AppOpenLoaded done);

    // What each ad-unit id does (scene data). setFills overrides the fill of
    // one id whatever the scene data says, before or after it loads (scripts, tests).
    void setUnit(const std::string& unit, AdUnitBehaviour behaviour);
    void setFills(const std::string& unit, bool fills);
    // Null for an id the network does not know.
    std::optional<AdUnitBehaviour> unit(const std::string& unit) const;

    // The cards the ads show, in turn (scene data); none set: one plain card.
    void setCards(std::vector<HouseCard> cards);
    const std::vector<HouseCard>& cards() const { return cards_; }
    // A tap on an ad's card opens its link: a banner's at once, a full-screen
    // ad's once it has closed. Heard on a later frame, on the game's thread.
    AdEvent<const std::string&> onHouseAdOpened;

    // ad-requests.jsonl goes into this folder (appended, one JSON object a
    // line); empty: the lines are kept in memory only.
    void setRecordFolder(const std::string& folder) { record_.setFolder(folder); }
    std::string recordFile() const { return record_.file(); }
    // Every request line written in this run, in order.
    const std::vector<std::string>& requestLines() const { return record_.lines(); }

    // Once per frame, before input (addAdNetwork makes it a before-update
    // hook): answers that are due run now, on the game's thread; the rewarded
    // countdown runs on real time.
    void deliver();

    // What the player sees, banners first and the full-screen ad last (on top).
    struct OnScreen {
        AdFormat format = AdFormat::Banner;
        AdSize size = AdSize::SmartBanner;
        std::string unit;
        Rect area;    // screen pixels, origin lower left
        Rect close;   // the close control (full-screen ads)
        Rect action;  // where a tap opens the card's link ("Play now"; a banner's whole area); empty: nowhere
        bool fullScreen = false;
        double secondsLeft = 0;   // rewarded: until the reward is granted
        double videoSeconds = 0;  // rewarded: the whole video
        bool rewardEarned = false;
        int card = 0;  // which of the house cards it shows
    };
    std::vector<OnScreen> onScreen() const;
    // The full-screen ad that covers the game, if any.
    const AdObject* fullScreenAd() const;
    // The player closes the full-screen ad (a rewarded video before its end grants nothing).
    bool closeFullScreen();
    // A rewarded video on screen runs to its end: the reward is granted and the ad closes.
    bool watchToEnd();
    // The player taps the card of the full-screen ad on screen: it closes and its link opens.
    // False when no ad is up or its card leads nowhere.
    bool openFullScreen();
    // Pointer input from the window or a script: true when it lands on an ad
    // (a full-screen ad takes every pointer; its close control closes it).
    bool takePointer(const PointerInput& pointer) override;
    // Keys while a full-screen ad covers the game: the back key closes it (a
    // rewarded video before its end grants nothing), and no key reaches the game.
    bool takeKey(const KeyInput& key) override;
    // What onScreen() holds, as the player sees it (ad_drawing.h).
    void drawOver(RenderBackend& backend) override;

    // The size of a banner in pixels on the current screen.
    Vec2 bannerPixels(AdSize size) const;

private:
    friend class InterstitialAd;
    friend class RewardedAd;
    friend class RewardedInterstitialAd;
    friend class BannerView;
    friend class AppOpenAd;

    void later(std::function<void()> fn, double afterRealSeconds = 0);
    // Loads an interstitial, rewarded video or banner: its loaded or failed event follows.
    template <class T>
    void loadObject(T& ad, const AdRequest& request, const std::string& more);
    // Loads a rewarded interstitial or app-open ad, which is handed over once loaded: `done` gets it, or the error.
    template <class T>
    void loadAndHandOver(std::shared_ptr<T> ad, const AdRequest& request, const std::string& more,
                         std::function<void(std::shared_ptr<T>, const AdError*)> done);
    void record(AdFormat format, const std::string& unit, const AdRequest& request, const std::string& more);
    // Starts a load of `ad`; `answer(filled)` runs on a later frame.
    void startLoad(AdObject& ad, const AdRequest& request, const std::string& more,
                   std::function<void(bool filled, const AdError&)> answer);
    void putUp(const std::shared_ptr<AdObject>& ad, double videoSeconds);
    void takeDown(bool watched);
    // A rewarded video or rewarded interstitial earns its reward once: its listener hears on a later frame.
    void grantReward(std::shared_ptr<AdObject> ad);
    void fireClosed(const std::shared_ptr<AdObject>& ad);
    AdError errorFor(const std::string& unit) const;
    const HouseCard& cardAt(int index) const { return cards_.at(size_t(index) % cards_.size()); }
    void openLink(const std::string& link);
    double videoSecondsOf(const std::string& unit) const;

    Engine& engine_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<std::function<void()>> initWaiters_;
    std::map<std::string, AdUnitBehaviour> units_;
    std::map<std::string, bool> fillOverrides_;
    JsonLinesRecord record_;
    struct Pending {
        long frame;     // not before this frame
        double realAt;  // nor before this real time
        uint64_t order;
        std::function<void()> fn;
    };
    std::vector<Pending> pending_;
    uint64_t order_ = 0;
    uint64_t nextTicket_ = 1;
    std::vector<std::weak_ptr<BannerView>> banners_;
    // The full-screen ad on screen.
    std::shared_ptr<AdObject> covering_;
    double videoEndsAt_ = 0;  // real time
    double videoLength_ = 0;
    bool rewardGranted_ = false;
    bool pausedByAd_ = false;
    std::vector<HouseCard> cards_{HouseCard{"House ad", "", ""}};
    int nextCard_ = 0;
    int coveringCard_ = 0;
};

// Puts the house network into a run: a service of the engine
// (`engine.services().find<AdNetwork>()`), the topmost overlay, and a
// before-update hook that delivers its answers, added after the hooks already
// there. An engine that has one keeps it.
AdNetwork& addAdNetwork(Engine& engine);

}  // namespace engine
