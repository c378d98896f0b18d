/*
 * Runs the house ad network: it answers load requests, keeps at most one full-screen ad over the
 * game and routes keys and taps to the ads. Callbacks to the game go through a queue that later()
 * fills and deliver() empties once per frame, so a handler does not run inside the call that
 * caused it. A load needs initialize() to have completed, or it is answered with an error. A
 * full-screen ad goes up through putUp and comes down through takeDown, which hold and release the
 * game's time. Drawing and hit testing both read onScreen(), so they agree on where an ad lies.
 */
#include "platform/ads/ad_network.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace engine {

const char* adFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardedInterstitial: return "rewarded_interstitial";
        case AdFormat::Banner: return "banner";
        case AdFormat::AppOpen: return "app_open";
    }
    return "?";
}

// Searches with adFormatName itself, so the two directions cannot drift apart. An unknown name
// leaves `out` untouched.
bool adFormatNamed(const std::string& name, AdFormat& out) {
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial, AdFormat::Banner, AdFormat::AppOpen})
        if (name == adFormatName(f)) {
            out = f;
            return true;
        }
    return false;
}

const char* adSizeName(AdSize s) { return s == AdSize::SmartBanner ? "smart_banner" : "medium_rectangle"; }

const char* adPositionName(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return "top";
        case AdPosition::Bottom: return "bottom";
        case AdPosition::TopLeft: return "top_left";
        case AdPosition::TopRight: return "top_right";
        case AdPosition::BottomLeft: return "bottom_left";
        case AdPosition::BottomRight: return "bottom_right";
        case AdPosition::Center: return "center";
    }
    return "?";
}

const char* orientationName(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait: return "portrait";
        case ScreenOrientation::LandscapeLeft: return "landscape_left";
        case ScreenOrientation::LandscapeRight: return "landscape_right";
    }
    return "?";
}

// A repeated key keeps its first place and takes the new value: a=1, b=2, then a=3 gives a=3, b=2.
AdRequest& AdRequest::addExtra(std::string key, std::string value) {
    for (auto& [k, v] : extras)
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    extras.emplace_back(std::move(key), std::move(value));
    return *this;
}

namespace {
// Unknown ids answer like a real network's "no such ad unit", a little faster than a fill.
constexpr double kUnknownUnitSeconds = 0.2;
constexpr int kNoFill = 3;
constexpr int kUnknownUnit = 1;
constexpr int kNotInitialised = 0;
}  // namespace

AdNetwork::AdNetwork(Engine& engine) : engine_(engine), record_(engine.log(), "ad-requests.jsonl", "ads", "requests") {}
AdNetwork::~AdNetwork() = default;

// ---- the network ---------------------------------------------------------

void AdNetwork::later(std::function<void()> fn, double afterRealSeconds) {
    // Both conditions must be met before the entry runs: a call in frame 10 at real time 2.0 with
    // a delay of 0.5 waits for frame 11 and for time 2.5. A negative delay counts as none, and
    // order_ settles ties.
    pending_.push_back(
        {engine_.time().frameCount() + 1, engine_.time().realTime() + std::max(0.0, afterRealSeconds), order_++, std::move(fn)});
}

void AdNetwork::initialize(std::function<void()> onInitialized) {
    if (initialized_) {
        if (onInitialized) later(std::move(onInitialized));
        return;
    }
    // Calls made while the first one is still pending join its waiters, so one completion serves
    // them together.
    if (onInitialized) initWaiters_.push_back(std::move(onInitialized));
    if (initializing_) return;
    initializing_ = true;
    later([this] {
        // The flags change before the waiters run, so a waiter can load an ad at once. One that
        // calls initialize again takes the early branch above and does not touch the list being
        // walked.
        initialized_ = true;
        initializing_ = false;
        auto waiters = std::move(initWaiters_);
        initWaiters_.clear();
        for (auto& w : waiters) w();
    });
}

void AdNetwork::setCards(std::vector<HouseCard> cards) {
    // An empty list is ignored, which keeps cards_ non-empty. The card lookups depend on that, as
    // they take an index modulo its size.
    if (!cards.empty()) cards_ = std::move(cards);
}

void AdNetwork::openLink(const std::string& link) {
    if (link.empty()) return;
    later([this, link] { onHouseAdOpened.fire(link); });
}

void AdNetwork::setUnit(const std::string& unit, AdUnitBehaviour behaviour) { units_[unit] = behaviour; }

void AdNetwork::setFills(const std::string& unit, bool fills) { fillOverrides_[unit] = fills; }

// Overrides live in their own map, so they hold whichever of setUnit and setFills came first. An
// override alone makes an id known: setFills("x", false) with no setUnit gives the default times
// and a no-fill error, not an unknown-unit one.
std::optional<AdUnitBehaviour> AdNetwork::unit(const std::string& unit) const {
    auto it = units_.find(unit);
    auto over = fillOverrides_.find(unit);
    if (it == units_.end() && over == fillOverrides_.end()) return std::nullopt;
    AdUnitBehaviour b = it == units_.end() ? AdUnitBehaviour{} : it->second;
    if (over != fillOverrides_.end()) b.fills = over->second;
    return b;
}

void AdNetwork::record(AdFormat format, const std::string& unit, const AdRequest& request, const std::string& more) {
    nlohmann::ordered_json j;
    j["format"] = adFormatName(format);
    j["unit"] = unit;
    nlohmann::ordered_json extras = nlohmann::ordered_json::object();
    for (auto& [k, v] : request.extras) extras[k] = v;
    j["extras"] = extras;
    if (!more.empty()) {
        // `more` must be the text of a JSON object. Its members land beside format and unit and
        // would replace a member of the same name.
        const nlohmann::ordered_json extra = nlohmann::ordered_json::parse(more);
        for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    }
    j["game_time"] = std::round(engine_.time().gameTime() * 1000) / 1000;
    j["real_time"] = std::round(engine_.time().realTime() * 1000) / 1000;
    record_.append(j.dump());
}

// Meant for a load that will not fill; it tells an unknown id from a known one without checking
// `fills` itself.
AdError AdNetwork::errorFor(const std::string& unit) const {
    if (!this->unit(unit)) return {kUnknownUnit, "no ad unit \"" + unit + "\" on the house network"};
    return {kNoFill, "no fill for \"" + unit + "\""};
}

double AdNetwork::videoSecondsOf(const std::string& unit) const {
    auto b = this->unit(unit);
    return b ? b->videoSeconds : AdUnitBehaviour{}.videoSeconds;
}

void AdNetwork::startLoad(AdObject& ad, const AdRequest& request, const std::string& more,
                          std::function<void(bool filled, const AdError&)> answer) {
    // A new ticket for each load lets a late answer be told from the current one. The callers read
    // nextTicket_ just before calling and expect this very number, so nothing may take a ticket in
    // between.
    const uint64_t ticket = nextTicket_++;
    ad.ticket_ = ticket;
    ad.state_ = AdObject::State::Loading;
    if (!initialized_) {
        // Nothing goes out before the network is initialised.
        AdError e{kNotInitialised, "the ad network is not initialised"};
        // Even this failure waits for a later frame, so the game meets one kind of answer. No
        // request line is written for it.
        later([answer, e] { answer(false, e); });
        return;
    }
    record(ad.format(), ad.unitId(), request, more);
    const std::optional<AdUnitBehaviour> b = unit(ad.unitId());
    const bool fills = b && b->fills;
    const double seconds = b ? b->loadSeconds : kUnknownUnitSeconds;
    AdError e = fills ? AdError{} : errorFor(ad.unitId());
    later([answer, fills, e] { answer(fills, e); }, seconds);
}

// The answer holds the ad weakly: if the game drops the ad before the answer is due, no event
// fires.
template <class T>
void AdNetwork::loadObject(T& ad, const AdRequest& request, const std::string& more) {
    if (ad.state_ == AdObject::State::Destroyed || ad.state_ == AdObject::State::Showing) return;
    std::weak_ptr<T> weak = std::static_pointer_cast<T>(ad.shared_from_this());
    const uint64_t ticket = nextTicket_;
    startLoad(ad, request, more, [weak, ticket](bool filled, const AdError& e) {
        auto a = weak.lock();
        // A second load or a destroy makes the first answer stale. If loads 7 and 8 overlap,
        // answer 7 finds ticket_ at 8 and stops. The locked pointer also keeps the ad alive while
        // its handlers run.
        if (!a || a->ticket_ != ticket || a->state_ != AdObject::State::Loading) return;
        a->state_ = filled ? AdObject::State::Loaded : AdObject::State::Failed;
        if (filled)
            a->onAdLoaded.fire();
        else
            a->onAdFailedToLoad.fire(e);
    });
}

std::shared_ptr<InterstitialAd> AdNetwork::createInterstitial(const std::string& unit) {
    // weak_from_this gives a usable pointer only when a shared_ptr owns the network, as
    // addAdNetwork arranges. Otherwise the ad would find no network and its calls would do
    // nothing.
    return std::make_shared<InterstitialAd>(weak_from_this(), unit);
}

std::shared_ptr<RewardedAd> AdNetwork::createRewarded(const std::string& unit) {
    return std::make_shared<RewardedAd>(weak_from_this(), unit);
}

std::shared_ptr<BannerView> AdNetwork::createBanner(const std::string& unit, AdSize size, AdPosition position) {
    auto view = std::make_shared<BannerView>(weak_from_this(), unit, size, position);
    // The game owns the views and this list only watches them, so entries for dropped views are
    // cleared whenever a new one is made.
    banners_.erase(std::remove_if(banners_.begin(), banners_.end(), [](auto& w) { return w.expired(); }), banners_.end());
    banners_.push_back(view);
    return view;
}

// Unlike loadObject, the answer holds the ad strongly, because nobody else has it until `done`
// receives it. The error pointer is valid only during that call.
template <class T>
void AdNetwork::loadAndHandOver(std::shared_ptr<T> ad, const AdRequest& request, const std::string& more,
                                std::function<void(std::shared_ptr<T>, const AdError*)> done) {
    const uint64_t ticket = nextTicket_;
    startLoad(*ad, request, more, [ad, ticket, done](bool filled, const AdError& e) {
        if (ad->ticket_ != ticket) return;
        ad->state_ = filled ? AdObject::State::Loaded : AdObject::State::Failed;
        if (!done) return;
        if (filled)
            done(ad, nullptr);
        else
            done(nullptr, &e);
    });
}

void AdNetwork::loadRewardedInterstitial(const std::string& unit, const AdRequest& request, RewardedInterstitialLoaded done) {
    loadAndHandOver(std::make_shared<RewardedInterstitialAd>(weak_from_this(), unit), request, "", std::move(done));
}

void AdNetwork::loadAppOpen(const std::string& unit, ScreenOrientation orientation, const AdRequest& request, AppOpenLoaded done) {
    nlohmann::ordered_json more;
    // The orientation goes into the request line and has no effect on how the ad is shown.
    more["orientation"] = orientationName(orientation);
    loadAndHandOver(std::make_shared<AppOpenAd>(weak_from_this(), unit), request, more.dump(), std::move(done));
}

void InterstitialAd::load(const AdRequest& request) {
    if (auto n = network_.lock()) n->loadObject(*this, request, "");
}

void RewardedAd::load(const AdRequest& request) {
    if (auto n = network_.lock()) n->loadObject(*this, request, "");
}

void BannerView::load(const AdRequest& request) {
    auto n = network_.lock();
    if (!n) return;
    nlohmann::ordered_json more;
    more["size"] = adSizeName(size_);
    more["position"] = adPositionName(position_);
    n->loadObject(*this, request, more.dump());
}

void InterstitialAd::show() {
    auto n = network_.lock();
    // One full-screen ad at a time: with another one up, or this one not loaded, the call does
    // nothing and fires no event.
    if (!n || !isLoaded() || n->covering_) return;
    n->putUp(shared_from_this(), 0);
    std::weak_ptr<InterstitialAd> weak = std::static_pointer_cast<InterstitialAd>(shared_from_this());
    n->later([weak] {
        if (auto a = weak.lock()) a->onAdOpening.fire();
    });
}

void RewardedAd::show() {
    auto n = network_.lock();
    if (!n || !isLoaded() || n->covering_) return;
    // The length is looked up when the ad is shown, so a change of the unit's behaviour after the
    // load still counts.
    n->putUp(shared_from_this(), n->videoSecondsOf(unit_));
    std::weak_ptr<RewardedAd> weak = std::static_pointer_cast<RewardedAd>(shared_from_this());
    n->later([weak] {
        if (auto a = weak.lock()) a->onAdOpening.fire();
    });
}

void RewardedInterstitialAd::show(std::function<void(const AdReward&)> userEarnedReward) {
    auto n = network_.lock();
    if (!n) return;
    // Here a refused show is reported through an event. The new callback is dropped, and the one
    // from an earlier show stays in place, so a reward still on its way reaches it.
    if (!isLoaded() || n->covering_) {
        // Shown already (or another ad is up): it cannot be presented again.
        std::weak_ptr<RewardedInterstitialAd> weak = std::static_pointer_cast<RewardedInterstitialAd>(shared_from_this());
        n->later([weak] {
            if (auto a = weak.lock()) a->onAdFailedToPresentFullScreenContent.fire(AdError{4, "the ad was shown already"});
        });
        return;
    }
    earned_ = std::move(userEarnedReward);
    n->putUp(shared_from_this(), n->videoSecondsOf(unit_));
}

void AppOpenAd::show() {
    auto n = network_.lock();
    if (!n || !isLoaded() || n->covering_) return;
    n->putUp(shared_from_this(), 0);
}

void InterstitialAd::destroy() {
    if (auto n = network_.lock())
        if (n->covering_.get() == this) n->takeDown(false);
    state_ = State::Destroyed;
}

void RewardedAd::destroy() {
    if (auto n = network_.lock())
        if (n->covering_.get() == this) n->takeDown(false);
    state_ = State::Destroyed;
}

// Showing and hiding only flip a flag that onScreen() reads afresh, so neither needs the network,
// and both work before the load has finished.
void BannerView::show() { shown_ = true; }
void BannerView::hide() { shown_ = false; }
void BannerView::destroy() {
    shown_ = false;
    state_ = State::Destroyed;
}

// ---- on screen -----------------------------------------------------------

void AdNetwork::putUp(const std::shared_ptr<AdObject>& ad, double videoSeconds) {
    ad->state_ = AdObject::State::Showing;
    covering_ = ad;
    // The index is fixed here, so the ad keeps its card for as long as it is up. With three cards,
    // successive ads get 0, 1, 2, 0.
    coveringCard_ = int(size_t(nextCard_++) % cards_.size());
    rewardGranted_ = false;
    videoEndsAt_ = engine_.time().realTime() + videoSeconds;
    videoLength_ = videoSeconds;
    // As on a phone, the game stands still behind a full-screen ad and its
    // application is paused (on the next frame, outside whatever showed it).
    engine_.time().setHeld(true);
    later([this] {
        // The ad may have closed before this runs. If something else has already paused the
        // application, pausedByAd_ stays false and closing the ad leaves that pause alone.
        if (!covering_ || engine_.applicationPaused()) return;
        pausedByAd_ = true;
        engine_.setApplicationPaused(true);
    });
}

// The format decides the cast, so each class must pass its own format to AdObject. Banners do not
// cover the screen and have no closed event.
void AdNetwork::fireClosed(const std::shared_ptr<AdObject>& ad) {
    switch (ad->format()) {
        case AdFormat::Interstitial: static_cast<InterstitialAd&>(*ad).onAdClosed.fire(); break;
        case AdFormat::Rewarded: static_cast<RewardedAd&>(*ad).onAdClosed.fire(); break;
        case AdFormat::RewardedInterstitial: static_cast<RewardedInterstitialAd&>(*ad).onAdClosed.fire(); break;
        case AdFormat::AppOpen: static_cast<AppOpenAd&>(*ad).onAdClosed.fire(); break;
        case AdFormat::Banner: break;
    }
}

void AdNetwork::takeDown(bool watched) {
    std::shared_ptr<AdObject> ad = std::move(covering_);
    covering_.reset();
    if (!ad) return;
    if (ad->state_ == AdObject::State::Showing) ad->state_ = AdObject::State::Shown;
    const bool rewarded = ad->format() == AdFormat::Rewarded || ad->format() == AdFormat::RewardedInterstitial;
    // The reward is queued before the closed event below, so the game hears of the reward first.
    if (rewarded && watched && !rewardGranted_) grantReward(ad);
    engine_.time().setHeld(false);
    later([this, ad] {
        // If another ad went up in the meantime, the pause and its flag carry over, and closing
        // that ad ends them. Otherwise the application resumes before the closed handlers run.
        if (pausedByAd_ && !covering_) {
            pausedByAd_ = false;
            engine_.setApplicationPaused(false);
        }
        fireClosed(ad);
    });
}

void AdNetwork::grantReward(std::shared_ptr<AdObject> ad) {
    // Set at once, though the listener hears later, so that neither deliver nor takeDown can queue
    // a second reward for the same showing.
    rewardGranted_ = true;
    later([ad] {
        if (ad->format() == AdFormat::Rewarded)
            static_cast<RewardedAd&>(*ad).onUserEarnedReward.fire(AdReward{});
        else if (auto& fn = static_cast<RewardedInterstitialAd&>(*ad).earned_)
            fn(AdReward{});
    });
}

void AdNetwork::deliver() {
    // A back key that reached the frame without the input system (a script's `key back`) closes the ad too.
    if (covering_ && engine_.services().backKeyDown) {
        // Clearing the flag keeps the same key press from being acted on again. This step precedes
        // the end-of-video check, so a back key in the frame where the video ends closes it
        // without a reward.
        engine_.services().backKeyDown = false;
        closeFullScreen();
    }
    // A rewarded video that has run to its end grants its reward.
    if (covering_ && !rewardGranted_ &&
        (covering_->format() == AdFormat::Rewarded || covering_->format() == AdFormat::RewardedInterstitial) &&
        engine_.time().realTime() >= videoEndsAt_ - 1e-9)
        grantReward(covering_);
    const long frame = engine_.time().frameCount();
    const double now = engine_.time().realTime() + 1e-9;
    // Due entries are moved out before any of them runs, because a callback may call later() and
    // change pending_. What it adds waits for a later frame.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->frame <= frame && it->realAt <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Sorted by due time, then by request order: of two loads asked for together with delays of
    // 0.5 and 0.2 seconds, the second is answered first even when one slow frame finds both due.
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.realAt != b.realAt ? a.realAt < b.realAt : a.order < b.order; });
    for (Pending& p : due) p.fn();
}

const AdObject* AdNetwork::fullScreenAd() const { return covering_.get(); }

bool AdNetwork::closeFullScreen() {
    if (!covering_) return false;
    // False means this close earns nothing by itself; a reward already granted by deliver is not
    // withdrawn.
    takeDown(false);
    return true;
}

bool AdNetwork::openFullScreen() {
    // With covering_ set, the last entry is the full-screen ad. Rewarded videos have an empty
    // action, so they stop here and cannot be closed this way.
    if (!covering_ || onScreen().back().action.width <= 0) return false;
    const std::string link = cardAt(coveringCard_).link;
    if (link.empty()) return false;
    takeDown(false);
    openLink(link);  // after the closed event: the game hears of the close first
    return true;
}

bool AdNetwork::watchToEnd() {
    if (!covering_ || (covering_->format() != AdFormat::Rewarded && covering_->format() != AdFormat::RewardedInterstitial)) return false;
    // Does not wait for the countdown: the ad closes now, and the reward is queued unless it was
    // granted already.
    takeDown(true);
    return true;
}

Vec2 AdNetwork::bannerPixels(AdSize size) const {
    ScreenInfo s = engine_.services().screen ? engine_.services().screen->info() : ScreenInfo{};
    // Density-independent points: a landscape phone is about 400 points high.
    const float dp = float(std::min(s.width, s.height)) / 400.0f;
    if (size == AdSize::MediumRectangle) return {300 * dp, 250 * dp};
    const float heightDp = float(s.height) / dp;
    // Height in points picks the banner: 1280 by 720 pixels gives dp 1.8 and 400 points, so 32
    // points or about 58 pixels. Turned to 720 by 1280 it is about 711 points high, so 50 points
    // or 90 pixels.
    const float h = heightDp <= 400 ? 32 : heightDp <= 720 ? 50 : 90;
    return {float(s.width), h * dp};
}

std::vector<AdNetwork::OnScreen> AdNetwork::onScreen() const {
    std::vector<OnScreen> out;
    ScreenInfo s = engine_.services().screen ? engine_.services().screen->info() : ScreenInfo{};
    const float W = float(s.width), H = float(s.height);
    for (auto& weak : banners_) {
        auto b = weak.lock();
        if (!b || !b->onScreen()) continue;
        OnScreen o;
        o.format = AdFormat::Banner;
        o.size = b->size();
        o.unit = b->unitId();
        Vec2 px = bannerPixels(b->size());
        float x = 0, y = 0;
        switch (b->position()) {
            case AdPosition::Top: x = (W - px.x) / 2, y = H - px.y; break;
            case AdPosition::Bottom: x = (W - px.x) / 2, y = 0; break;
            case AdPosition::TopLeft: x = 0, y = H - px.y; break;
            case AdPosition::TopRight: x = W - px.x, y = H - px.y; break;
            case AdPosition::BottomLeft: x = 0, y = 0; break;
            case AdPosition::BottomRight: x = W - px.x, y = 0; break;
            case AdPosition::Center: x = (W - px.x) / 2, y = (H - px.y) / 2; break;
        }
        o.area = {x, y, px.x, px.y};
        o.action = o.area;
        // Hashing the unit id gives a banner the same card on each call without storing an index,
        // as long as the number of cards stays the same.
        o.card = int(std::hash<std::string>{}(b->unitId()) % cards_.size());
        out.push_back(o);
    }
    if (covering_) {
        OnScreen o;
        o.format = covering_->format();
        o.unit = covering_->unitId();
        o.fullScreen = true;
        o.area = {0, 0, W, H};
        // A finger's size on a phone held sideways: 44 of its 390 CSS pixels.
        const float side = std::max(40.0f, H * 0.115f);
        // The control sits in the upper right corner with a margin of 0.3 of its side: on a screen
        // 720 high, about 83 pixels with a margin of 25.
        o.close = {W - side * 1.3f, H - side * 1.3f, side, side};
        o.secondsLeft = std::max(0.0, videoEndsAt_ - engine_.time().realTime());
        o.videoSeconds = videoLength_;
        o.rewardEarned = rewardGranted_;
        o.card = coveringCard_;
        const bool video = o.format == AdFormat::Rewarded || o.format == AdFormat::RewardedInterstitial;
        if (!video) o.action = {W * 0.36f, H * 0.24f, W * 0.28f, H * 0.11f};
        // Must stay the last entry: takePointer and openFullScreen find the full-screen ad with
        // back(), and drawing it last puts it over the banners.
        out.push_back(o);
    }
    return out;
}

bool AdNetwork::takeKey(const KeyInput& k) {
    if (!covering_) return false;
    // Repeats are ignored, so holding the key down does not close an ad that appears meanwhile.
    // Other keys are swallowed without effect.
    if (k.down && !k.repeat && (k.key == Key::Escape || k.key == Key::Back)) closeFullScreen();
    return true;
}

bool AdNetwork::takePointer(const PointerInput& p) {
    if (covering_) {
        if (p.action == PointerAction::Down) {
            // The close control is tested before the action, so it wins if the two overlap. A
            // press elsewhere does nothing but is still kept from the game.
            auto shown = onScreen();
            if (shown.back().close.contains(p.position))
                closeFullScreen();
            else if (shown.back().action.width > 0 && shown.back().action.contains(p.position))
                openFullScreen();
        }
        return true;
    }
    // Over banners only the press is taken; moves and releases go on to the game.
    if (p.action != PointerAction::Down) return false;
    for (const OnScreen& o : onScreen())
        if (o.area.contains(p.position)) {
            // A banner whose card has no link still takes the press, because openLink ignores an
            // empty name and the result stays true.
            if (o.action.contains(p.position)) openLink(cardAt(o.card).link);
            return true;
        }
    return false;
}

AdNetwork& addAdNetwork(Engine& engine) {
    // A repeated call returns the existing network and adds no second overlay or hook, so answers
    // are delivered once per frame.
    if (AdNetwork* there = engine.services().find<AdNetwork>()) return *there;
    AdNetwork& network = engine.services().add(std::make_shared<AdNetwork>(engine));
    engine.addOverlay(&network);
    // The engine keeps its services to its end, after its last frame.
    engine.addBeforeUpdateHook([&network](Engine&) { network.deliver(); });
    return network;
}

}  // namespace engine
