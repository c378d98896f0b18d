/*
 * Loads, shows and renews ads in six formats for one component that outlives scene changes.
 * OnInitSuccess opens the gate, InitSucceded, and starts a first load per format; after that
 * network events drive the work. A failed load moves that format's index on and tries again until
 * its list ends, and a closed interstitial or rewarded video is replaced at once. Interstitials
 * and app-open ads can be shown through timed invoke calls, so one show is spread over two
 * seconds. AdShown links full-screen ads to onApplicationPause, which then skips one app-open
 * offer, and sceneChanges_ keeps a banner from returning on a later screen.
 */
#include "ads/ads_manager_wrapper.h"

#include <stdexcept>

#include "platform/core/engine.h"

engine::Handle<AdsManagerWrapper> AdsManagerWrapper::Instance;
bool AdsManagerWrapper::ShowInterRewardedVideo = false;
double AdsManagerWrapper::Time1ForAds = -std::numeric_limits<double>::infinity();

using engine::AdPosition;
using engine::AdSize;

// The names passed to invoke in this class, such as "HideLoading" and "AppOpenShowAd", each have
// an operation entry here. Keep the strings identical on both sides when renaming a method.
void AdsManagerWrapper::describe(engine::Describe<AdsManagerWrapper>& d) {
    d.field("interStitialadUnitId", &AdsManagerWrapper::interStitialadUnitId)
        .field("BanneradUnitId", &AdsManagerWrapper::BanneradUnitId)
        .field("BanneradUnitIdRect", &AdsManagerWrapper::BanneradUnitIdRect)
        .field("RewardedadUnitId", &AdsManagerWrapper::RewardedadUnitId)
        .field("RewardedInterstitialID", &AdsManagerWrapper::RewardedInterstitialID)
        .field("OpenAdDovrenID", &AdsManagerWrapper::OpenAdDovrenID)
        .field("interStitialadUnitIdCP", &AdsManagerWrapper::interStitialadUnitIdCP)
        .field("BannerHide", &AdsManagerWrapper::BannerHide)
        .field("ADLoadingScrren", &AdsManagerWrapper::ADLoadingScrren)
        .operation("initialize", &AdsManagerWrapper::initialize)
        .operation("InitializeHandler", &AdsManagerWrapper::InitializeHandler)
        .operation("OnInitSuccess", &AdsManagerWrapper::OnInitSuccess)
        .operation("LoadInterstitial", &AdsManagerWrapper::LoadInterstitial)
        .operation("ShowInterstitial", &AdsManagerWrapper::ShowInterstitial)
        .operation("ShowInterstitialAD", &AdsManagerWrapper::ShowInterstitialAD)
        .operation("showloadingScreen", &AdsManagerWrapper::showloadingScreen)
        .operation("HideLoading", &AdsManagerWrapper::HideLoading)
        .operation("reShowBanner", &AdsManagerWrapper::reShowBanner)
        .operation("HandleOnAdFailed", &AdsManagerWrapper::HandleOnAdFailed)
        .operation("HandleOnAdClosed", &AdsManagerWrapper::HandleOnAdClosed)
        .operation("setTime1ForAds", &AdsManagerWrapper::setTime1ForAds)
        .operation("RewardedCompleted", &AdsManagerWrapper::RewardedCompleted)
        .operation("RewardedClosed", &AdsManagerWrapper::RewardedClosed)
        .operation("RewardFailedToLoad", &AdsManagerWrapper::RewardFailedToLoad)
        .operation("LoadRewardedInter", &AdsManagerWrapper::LoadRewardedInter)
        .operation("RewardInterFailedToLoad", &AdsManagerWrapper::RewardInterFailedToLoad)
        .operation("userEarnedRewardCallback", &AdsManagerWrapper::userEarnedRewardCallback)
        .operation("LoadSmartBanner", &AdsManagerWrapper::LoadSmartBanner)
        .operation("SmartBannerLoaded", &AdsManagerWrapper::SmartBannerLoaded)
        .operation("SmartBannerFailedtoLoad", &AdsManagerWrapper::SmartBannerFailedtoLoad)
        .operation("ShowSmartBanner", &AdsManagerWrapper::ShowSmartBanner)
        .operation("HideSmartBanner", &AdsManagerWrapper::HideSmartBanner)
        .operation("RectLoaded", &AdsManagerWrapper::RectLoaded)
        .operation("RectFailed", &AdsManagerWrapper::RectFailed)
        .operation("ShowRectBanner", &AdsManagerWrapper::ShowRectBanner)
        .operation("ShowRectBannerWait", &AdsManagerWrapper::ShowRectBannerWait)
        .operation("ShowRectBanner_Without_intl", &AdsManagerWrapper::ShowRectBanner_Without_intl)
        .operation("HideRectBanner", &AdsManagerWrapper::HideRectBanner)
        .operation("LoadAppOpen", &AdsManagerWrapper::LoadAppOpen)
        .operation("AppOpenShowAd", &AdsManagerWrapper::AppOpenShowAd)
        .operation("ShowAppOpen", &AdsManagerWrapper::ShowAppOpen);
}

// The service is looked up on each call and a missing one throws, so callers may use the reference
// without a test.
engine::AdNetwork& AdsManagerWrapper::client() const {
    engine::AdNetwork* n = engine().services().find<engine::AdNetwork>();
    if (!n) throw std::runtime_error("the engine has no ad network");
    return *n;
}

// ---- creation and initialisation --------------------------------------------

void AdsManagerWrapper::onCreate() {
    // A duplicate leaves before touching Instance, the timer or the scene-survival flag, so the
    // first manager's state stays as it was.
    if (Instance && Instance.get() != this) {
        engine().requestDestroy(gameObject());
        return;
    }
    Instance = this;
    // A fresh run of the game: the timer starts far in the past again.
    Time1ForAds = -std::numeric_limits<double>::infinity();
    gameObject().setSurviveSceneLoad(true);
    engine().services().screen->setSleepTimeout(-1);
}

// The argument is ignored; consent is read from the preferences in InitializeHandler. The flag is
// set now and the handler runs two seconds later, so on this path the handler finds it true and
// leaves the id lists whole.
void AdsManagerWrapper::initialize(bool) {
    invoke("InitializeHandler", 2);
    is_initialized = true;
}

// Starts the network and reads the stored consent, with 0 taken when none is stored. Called
// without initialize first, it trims the lists: {a, b, c} becomes {c}, and a list of one becomes
// empty, so that format has no id to load. RewardedInterstitialID is not trimmed. The flag is not
// set here, so a second direct call trims again.
void AdsManagerWrapper::InitializeHandler() {
    if (!is_initialized) {
        // Run directly: the first two ids of five lists go. A list shorter
        // than that loses what it has.
        for (auto* list : {&interStitialadUnitId, &BanneradUnitId, &BanneradUnitIdRect, &RewardedadUnitId, &OpenAdDovrenID})
            for (int k = 0; k < 2 && !list->empty(); ++k) list->erase(list->begin());
    }
    // The callback holds a handle rather than a bare pointer, so an answer that arrives after this
    // component is gone does nothing.
    engine::Handle<AdsManagerWrapper> self(this);
    client().initialize([self] {
        if (self) self->OnInitSuccess();
    });
    Consent = engine().prefs().getInt("userConsent", 0) != 0;
}

void AdsManagerWrapper::OnInitSuccess() {
    // Must come before the loads: nearly all of them return at once while this is false.
    InitSucceded = true;
    LoadInterstitial();
    LoadSmartBanner();
    LoadRectBanner(AdPosition::BottomRight, AdSize::MediumRectangle);
    LoadRewardedInter();
    LoadRewarded();
    LoadAppOpen();
}

engine::AdRequest AdsManagerWrapper::npaRequest() const {
    engine::AdRequest r;
    r.addExtra("npa", Consent ? "1" : "0");
    return r;
}

// Gives null for an index outside the list, which covers an empty list too; callers take null as
// nothing to load. The pointer refers into the list itself, so it must not be kept across a change
// to that list.
const std::string* AdsManagerWrapper::idAt(const std::vector<std::string>& list, int32_t index) {
    if (index < 0 || size_t(index) >= list.size()) return nullptr;
    return &list[size_t(index)];
}

// True means a next id exists and the caller should load it now; false means the list is used up
// and the index is back at the first. With three ids, failures at 0 and 1 give 1 and 2 with true,
// and a failure at 2 gives 0 with false, which ends the chain instead of looping forever. The size
// is cast to signed before the subtraction, so an empty list compares with -1 and also gives
// false.
bool AdsManagerWrapper::rotate(int32_t& index, const std::vector<std::string>& list) {
    if (index < int32_t(list.size()) - 1) {
        ++index;
        return true;
    }
    index = 0;
    return false;
}

// ---- interstitials -------------------------------------------------------

void AdsManagerWrapper::LoadInterstitial() {
    if (!InitSucceded) return;
    const std::string* id = idAt(interStitialadUnitId, InterStiitalCount);
    if (!id) return;
    interstitial = client().createInterstitial(*id);
    interstitial->load(npaRequest());
    // Each handler compares its own ad with the current one, so a late event from a replaced
    // interstitial cannot rotate the index or start another load. The weak pointer also keeps the
    // ad from owning itself through its own handlers.
    engine::Handle<AdsManagerWrapper> self(this);
    // Answers come on a later frame, so attaching after the load misses none.
    std::weak_ptr<engine::InterstitialAd> ad = interstitial;
    interstitial->onAdClosed.attach([self, ad] {
        if (self && self->interstitial == ad.lock()) self->HandleOnAdClosed();
    });
    interstitial->onAdFailedToLoad.attach([self, ad](const engine::AdError&) {
        if (self && self->interstitial == ad.lock()) self->HandleOnAdFailed();
    });
}

// This is more than a query: when no loaded ad is held it requests a new one, which replaces the
// current object, and still answers false. The new ad can serve a later call.
bool AdsManagerWrapper::IsInterstitialAvailable() {
    if (!InitSucceded) return false;
    if (interstitial && interstitial->isLoaded()) return true;
    LoadInterstitial();
    return false;
}

// Plans the whole show: loading screen at 0 s, the ad at 1 s, loading screen away at 2 s. Both
// banners are hidden first so that they do not stay over it, and a time scale of 0 left by a
// paused game is put back to 1. The steps run even if no ad turns out to be loaded.
void AdsManagerWrapper::ShowInterstitial(bool reBanner) {
    if (InitSucceded) {
        if (bannerView) bannerView->hide();
        if (RectbannerView) RectbannerView->hide();
    }
    engine().time().setTimeScale(1);
    invoke("showloadingScreen", 0);
    invoke("ShowInterstitialAD", 1);
    invoke("HideLoading", 2);
    // Read only when the ad closes, so the latest call decides whether the smart banner returns.
    isBannerAfter = reBanner;
}

void AdsManagerWrapper::ShowInterstitialAD() {
    // Reset before the availability test, because that test may start a load, which then begins at
    // the first id.
    InterStiitalCount = 0;
    if (InitSucceded && IsInterstitialAvailable()) {
        // Set before the show so that the return to the game after this ad is not met with an
        // app-open ad.
        AdShown = true;
        interstitial->show();
    }
}

void AdsManagerWrapper::showloadingScreen() {
    if (ADLoadingScrren) ADLoadingScrren->setActive(true);
}

void AdsManagerWrapper::HideLoading() {
    if (ADLoadingScrren) ADLoadingScrren->setActive(false);
}

// Only for the interstitial that asked for it, on the screen where it closed:
// a later interstitial without it, or a new screen, keeps the banner down.
void AdsManagerWrapper::reShowBanner() {
    if (isBannerAfter && closedInScene_ == sceneChanges_) ShowSmartBanner();
}

// When the last id has failed no new request is made here; the next one comes from
// IsInterstitialAvailable, starting at the first id.
void AdsManagerWrapper::HandleOnAdFailed() {
    if (rotate(InterStiitalCount, interStitialadUnitId)) LoadInterstitial();
}

// Releases the closed ad, requests its successor from the first id and plans the banner's return
// one second later. The screen number is stored for that delayed call: if the ad closes at scene
// change 3 and the count is 4 when reShowBanner runs, the banner stays down.
void AdsManagerWrapper::HandleOnAdClosed() {
    if (interstitial) interstitial->destroy();
    invoke("HideLoading", 0.5);
    InterStiitalCount = 0;
    LoadInterstitial();
    closedInScene_ = sceneChanges_;
    if (isBannerAfter) invoke("reShowBanner", 1);
}

// The engine's real-time clock stands in for the wall clock: it runs while
// the game is in the background, and scripts step it exactly.
void AdsManagerWrapper::setTime1ForAds() { Time1ForAds = engine().time().realTime(); }

bool AdsManagerWrapper::isDealayCompleteForAds() { return engine().time().realTime() - Time1ForAds > 30.0; }

// Hands out the video reward on the game's own update instead of inside the network event. The
// flag is cleared before the action runs, so one earned reward runs it once.
void AdsManagerWrapper::onUpdate() {
    if (!isRewarded) return;
    isRewarded = false;
    if (RewardHandle) RewardHandle();
}

// ---- rewarded video ------------------------------------------------------

void AdsManagerWrapper::LoadRewarded() {
    if (!InitSucceded) return;
    // This failure handler does not compare ads as the close handler does, so it is detached from
    // the old ad before that ad is replaced. Otherwise a late failure of the old one would rotate
    // the index for the new one. The stored id is then zeroed, as it belongs to the old ad only.
    if (rewardedAd && rewardFailedId_) rewardedAd->onAdFailedToLoad.detach(rewardFailedId_);
    rewardFailedId_ = 0;
    const std::string* id = idAt(RewardedadUnitId, RewardCount);
    if (!id) return;
    rewardedAd = client().createRewarded(*id);
    rewardedAd->load(npaRequest());
    engine::Handle<AdsManagerWrapper> self(this);
    std::weak_ptr<engine::RewardedAd> ad = rewardedAd;
    rewardedAd->onAdClosed.attach([self, ad] {
        if (self && self->rewardedAd == ad.lock()) self->RewardedClosed();
    });
    rewardFailedId_ = rewardedAd->onAdFailedToLoad.attach([self](const engine::AdError&) {
        if (self) self->RewardFailedToLoad();
    });
}

bool AdsManagerWrapper::IsRewardedVideoAvailable() {
    if (!InitSucceded) return false;
    return rewardedAd && rewardedAd->isLoaded();
}

// The action is stored only when a loaded video is there; otherwise the call ends without running
// it or telling the caller. A reward flag left from an earlier video is cleared first, so it
// cannot pay out for this one.
void AdsManagerWrapper::ShowRewardedVideo(Action _Reward) {
    isRewarded = false;
    if (!InitSucceded) return;
    RewardCount = 0;
    if (!IsRewardedVideoAvailable()) return;
    AdShown = true;
    RewardHandle = std::move(_Reward);
    engine::Handle<AdsManagerWrapper> self(this);
    rewardedAd->onUserEarnedReward.attach([self](const engine::AdReward&) {
        if (self) self->RewardedCompleted();
    });
    rewardedAd->show();
}

// Only raises a flag; onUpdate runs the caller's action.
void AdsManagerWrapper::RewardedCompleted() {
    if (InitSucceded) isRewarded = true;
}

// Loads the next video from the first id. RewardHandle is left in place, so a reward still waiting
// for onUpdate is not lost.
void AdsManagerWrapper::RewardedClosed() {
    RewardCount = 0;
    LoadRewarded();
}

void AdsManagerWrapper::RewardFailedToLoad() {
    if (rotate(RewardCount, RewardedadUnitId)) LoadRewarded();
}

// ---- rewarded interstitial -----------------------------------------------

void AdsManagerWrapper::LoadRewardedInter() {
    if (!InitSucceded) return;
    const std::string* id = idAt(RewardedInterstitialID, RewardIntCount);
    if (!id) return;
    engine::Handle<AdsManagerWrapper> self(this);
    client().loadRewardedInterstitial(*id, engine::AdRequest{},
                                      [self](std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* error) {
                                          if (self) self->adLoadCallback(std::move(ad), error);
                                      });
}

// A null ad counts as a failure even without an error. The ad is kept only on success, so a failed
// request leaves a previously held one in place.
void AdsManagerWrapper::adLoadCallback(std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* error) {
    if (error || !ad) {
        if (rotate(RewardIntCount, RewardedInterstitialID)) LoadRewardedInter();
        return;
    }
    rewardedInterAd = std::move(ad);
    engine::Handle<AdsManagerWrapper> self(this);
    rewardedInterAd->onAdFailedToPresentFullScreenContent.attach([self](const engine::AdError&) {
        if (self) self->RewardInterFailedToLoad();
    });
    rewardedInterstitialLoaded = true;
}

void AdsManagerWrapper::RewardInterFailedToLoad() {
    if (rotate(RewardIntCount, RewardedInterstitialID)) LoadRewardedInter();
}

bool AdsManagerWrapper::IsRewardedInterAvailable() { return InitSucceded && rewardedInterAd && rewardedInterstitialLoaded; }

void AdsManagerWrapper::ShowRewardedInterstitialAd(Action rewardAction) {
    if (!rewardedInterAd) return;
    // Stored before the show, so the action is in place whenever the reward callback comes. Unlike
    // the rewarded video, it runs directly from that callback and does not wait for onUpdate.
    RewardInterHandle = std::move(rewardAction);
    engine::Handle<AdsManagerWrapper> self(this);
    rewardedInterAd->show([self](const engine::AdReward&) {
        if (self) self->userEarnedRewardCallback();
    });
}

void AdsManagerWrapper::userEarnedRewardCallback() {
    if (RewardInterHandle) RewardInterHandle();
}

// ---- banners -------------------------------------------------------------

bool AdsManagerWrapper::bannerBlockedBy(const char* name) const { return engine().find(name) != nullptr; }

void AdsManagerWrapper::LoadSmartBanner() {
    // Once a smart banner has loaded, later calls do nothing and the same view is shown and hidden
    // again.
    if (!InitSucceded || smartBannerIsLoaded) return;
    const std::string* id = idAt(BanneradUnitId, BannerAdCount);
    if (!id) return;
    bannerView = client().createBanner(*id, AdSize::SmartBanner, AdPosition::Top);
    engine::Handle<AdsManagerWrapper> self(this);
    std::weak_ptr<engine::BannerView> view = bannerView;
    bannerView->onAdFailedToLoad.attach([self, view](const engine::AdError&) {
        if (self && self->bannerView == view.lock()) self->SmartBannerFailedtoLoad();
    });
    bannerView->onAdLoaded.attach([self, view] {
        if (self && self->bannerView == view.lock()) self->SmartBannerLoaded();
    });
    bannerView->load(engine::AdRequest{});
    // A banner is loaded out of sight and appears only through ShowSmartBanner.
    bannerView->hide();
    engine().log().write("Smart Banner Load Request");
}

void AdsManagerWrapper::SmartBannerLoaded() {
    smartBannerIsLoaded = true;
    engine().log().write("Bexolan >> Smart Banner Loaded.");
}

void AdsManagerWrapper::SmartBannerFailedtoLoad() {
    // Must be cleared before the retry, since LoadSmartBanner returns early while it is true.
    smartBannerIsLoaded = false;
    if (rotate(BannerAdCount, BanneradUnitId)) LoadSmartBanner();
}

void AdsManagerWrapper::ShowSmartBanner() {
    // An existing object with this name stops the call, so nothing is shown or logged.
    if (InitSucceded && smartBannerIsLoaded && bannerView && !bannerBlockedBy("SMART_BANNER(Clone)")) {
        bannerView->show();
        engine().log().write("Bexolan >> Show Smart Banner call.");
    }
}

void AdsManagerWrapper::HideSmartBanner() {
    if (InitSucceded && bannerView) bannerView->hide();
}

// Works like the smart banner, with isReactBanner as the flag that stops further loads once one
// has succeeded.
void AdsManagerWrapper::LoadRectBanner(AdPosition position, AdSize size) {
    if (!InitSucceded || isReactBanner) return;
    const std::string* id = idAt(BanneradUnitIdRect, RectBannerCount);
    if (!id) return;
    RectbannerView = client().createBanner(*id, size, position);
    RectbannerView->load(npaRequest());
    RectbannerView->hide();
    engine::Handle<AdsManagerWrapper> self(this);
    std::weak_ptr<engine::BannerView> view = RectbannerView;
    RectbannerView->onAdFailedToLoad.attach([self, view](const engine::AdError&) {
        if (self && self->RectbannerView == view.lock()) self->RectFailed();
    });
    RectbannerView->onAdLoaded.attach([self, view] {
        if (self && self->RectbannerView == view.lock()) self->RectLoaded();
    });
}

void AdsManagerWrapper::RectLoaded() {
    isReactBanner = true;
    engine().log().write("Bexolan >> Rect Banner Loaded");
}

void AdsManagerWrapper::RectFailed() {
    // Logged before rotate changes the index, so the number is that of the id that failed.
    engine().log().write("Bexolan >> Rect Banner Failed To Load: " + std::to_string(RectBannerCount));
    if (rotate(RectBannerCount, BanneradUnitIdRect)) LoadRectBanner(AdPosition::BottomRight, AdSize::MediumRectangle);
}

// The delay is slightly longer than the two seconds after which ShowInterstitial hides its loading
// screen, so when both start together the rectangle comes up after that screen has gone.
void AdsManagerWrapper::ShowRectBanner() { invoke("ShowRectBannerWait", 2.05); }

void AdsManagerWrapper::ShowRectBannerWait() {
    if (InitSucceded && RectbannerView && !bannerBlockedBy("MEDIUM_RECTANGLE(Clone)")) RectbannerView->show();
}

void AdsManagerWrapper::ShowRectBanner_Without_intl() { ShowRectBannerWait(); }

void AdsManagerWrapper::HideRectBanner() {
    if (InitSucceded && RectbannerView) RectbannerView->hide();
}

// ---- app-open ------------------------------------------------------------

void AdsManagerWrapper::LoadAppOpen() {
    AppopenView.reset();
    AdLoading = true;
    const std::string* id = idAt(OpenAdDovrenID, AppOpenCount);
    if (!id) {
        // Nothing to load: no load is under way.
        AdLoading = false;
        return;
    }
    engine::Handle<AdsManagerWrapper> self(this);
    client().loadAppOpen(*id, engine::ScreenOrientation::LandscapeLeft, engine::AdRequest{},
                         [self](std::shared_ptr<engine::AppOpenAd> ad, const engine::AdError* error) {
                             if (self) self->appOpenLoaded(std::move(ad), error);
                         });
}

void AdsManagerWrapper::appOpenLoaded(std::shared_ptr<engine::AppOpenAd> ad, const engine::AdError* error) {
    if (error || !ad) {
        // Follows the same steps as rotate, but the end of the list must also clear AdLoading, or
        // AppOpenShowAd would never start a new request. With two ids, a failure at 0 tries 1, and
        // a failure at 1 returns to 0 and stops.
        if (AppOpenCount < int32_t(OpenAdDovrenID.size()) - 1) {
            ++AppOpenCount;
            LoadAppOpen();
        } else {
            AdLoading = false;
            AppOpenCount = 0;
        }
        return;
    }
    AppopenView = std::move(ad);
}

// Shows the held ad and at once requests the next. With no ad held, it does nothing while a load
// is under way and starts again from the first id when the last chain has failed. The comparison
// with the ad on screen has to precede LoadAppOpen, which resets AppopenView.
void AdsManagerWrapper::AppOpenShowAd() {
    if (AppopenView) {
        AdLoading = false;
        AppopenView->show();
        // Like every full-screen ad this component puts up: the return to the
        // game that its close brings is not a new visit.
        if (client().fullScreenAd() == AppopenView.get()) AdShown = true;
    }
    if (!AdLoading) {
        AppOpenCount = 0;
        LoadAppOpen();
    }
}

void AdsManagerWrapper::ShowAppOpen() {
    invoke("showloadingScreen", 0);
    invoke("AppOpenShowAd", 1);
    invoke("HideLoading", 2);
    AdShown = true;
}

// Acts on the return to the game only. AdShown is read and cleared first, so one full-screen ad
// excuses one return. The timer restarts after each offer, even when no app-open ad was ready, so
// the next attempt is more than 30 seconds away.
void AdsManagerWrapper::onApplicationPause(bool paused) {
    if (paused) return;
    if (!InitSucceded) return;
    const bool skip = AdShown;
    AdShown = false;
    // An app-open shown here sets AdShown again, so closing it offers no second one.
    if (!skip && isDealayCompleteForAds()) {
        AppOpenShowAd();
        setTime1ForAds();
    }
}

void AdsManagerWrapper::onSceneChange() {
    // Makes a pending reShowBanner from the previous screen fail its comparison.
    ++sceneChanges_;
    if (bannerView) bannerView->hide();
    if (RectbannerView) RectbannerView->hide();
}
