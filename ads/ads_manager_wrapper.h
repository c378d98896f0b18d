#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"

// The game's one advertising component: it initialises the ad network once
// the consent question has an answer, keeps one ad of every format loaded,
// rotating through each format's list of ad-unit ids when a load fails, and
// frames every full-screen ad with a two-second loading screen. It lives in
// the first scene and survives every scene change; callers reach it through
// Instance. See docs/ads.md.
class AdsManagerWrapper : public engine::Component {
public:
    using GO = engine::Handle<engine::GameObject>;
    using Action = std::function<void()>;

    // The live ad manager; a second one destroys its own object at creation.
    static engine::Handle<AdsManagerWrapper> Instance;
    static bool ShowInterRewardedVideo;  // declared for the scenes; nothing reads it

    // Ad-unit ids per format, most wanted first (scene data).
    std::vector<std::string> interStitialadUnitId;
    std::vector<std::string> BanneradUnitId;
    std::vector<std::string> BanneradUnitIdRect;
    std::vector<std::string> RewardedadUnitId;
    std::vector<std::string> RewardedInterstitialID;
    std::vector<std::string> OpenAdDovrenID;
    std::string interStitialadUnitIdCP;  // declared for the scenes; nothing reads it

    bool InitSucceded = false;
    bool AdShown = false;
    bool smartBannerIsLoaded = false;
    bool isReactBanner = false;
    bool BannerHide = false;  // declared for the scenes; nothing reads it

    Action RewardHandle;
    Action RewardInterHandle;
    GO ADLoadingScrren;

    // ---- core and interstitials ----
    void initialize(bool agree);
    void InitializeHandler();
    void OnInitSuccess();
    void LoadInterstitial();
    bool IsInterstitialAvailable();
    void ShowInterstitial(bool reBanner);
    void ShowInterstitialAD();
    void showloadingScreen();
    void HideLoading();
    void reShowBanner();
    void HandleOnAdFailed();
    void HandleOnAdClosed();
    bool isDealayCompleteForAds();
    void setTime1ForAds();

    // ---- rewarded video ----
    bool IsRewardedVideoAvailable();
    void ShowRewardedVideo(Action _Reward);
    void RewardedCompleted();
    void RewardedClosed();
    void RewardFailedToLoad();

    // ---- rewarded interstitial ----
    void LoadRewardedInter();
    bool IsRewardedInterAvailable();
    void ShowRewardedInterstitialAd(Action rewardAction);
    void RewardInterFailedToLoad();
    void userEarnedRewardCallback();

    // ---- banners ----
    void LoadSmartBanner();
    void SmartBannerLoaded();
    void SmartBannerFailedtoLoad();
    void ShowSmartBanner();
    void HideSmartBanner();
    void LoadRectBanner(engine::AdPosition position, engine::AdSize size);
    void RectLoaded();
    void RectFailed();
    void ShowRectBanner();
    void ShowRectBannerWait();
    void ShowRectBanner_Without_intl();
    void HideRectBanner();

    // ---- app-open ----
    void LoadAppOpen();
    void AppOpenShowAd();
    void ShowAppOpen();

    static void describe(engine::Describe<AdsManagerWrapper>& d);

    // For tests and scripts: what the manager holds now.
    int32_t interstitialIndex() const { return InterStiitalCount; }
    int32_t smartBannerIndex() const { return BannerAdCount; }
    int32_t rectBannerIndex() const { return RectBannerCount; }
    int32_t rewardedIndex() const { return RewardCount; }
    int32_t rewardedInterIndex() const { return RewardIntCount; }
    int32_t appOpenIndex() const { return AppOpenCount; }
    bool consent() const { return Consent; }
    bool initializeCalled() const { return is_initialized; }
    bool appOpenLoading() const { return AdLoading; }
    const std::shared_ptr<engine::InterstitialAd>& interstitialAd() const { return interstitial; }
    const std::shared_ptr<engine::RewardedAd>& rewardedVideo() const { return rewardedAd; }
    const std::shared_ptr<engine::BannerView>& smartBannerView() const { return bannerView; }
    const std::shared_ptr<engine::BannerView>& rectBannerView() const { return RectbannerView; }
    const std::shared_ptr<engine::AppOpenAd>& appOpenAd() const { return AppopenView; }

protected:
    void onCreate() override;
    void onUpdate() override;
    void onApplicationPause(bool paused) override;
    // Banners belong to the screen that asked for them: a scene change takes them down.
    void onSceneChange() override;

private:
    void LoadRewarded();
    engine::AdNetwork& client() const;
    engine::AdRequest npaRequest() const;
    // The rotation shared by every format: the next id now, or back to the first and wait.
    static bool rotate(int32_t& index, const std::vector<std::string>& list);
    static const std::string* idAt(const std::vector<std::string>& list, int32_t index);
    void adLoadCallback(std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* error);
    void appOpenLoaded(std::shared_ptr<engine::AppOpenAd> ad, const engine::AdError* error);
    bool bannerBlockedBy(const char* name) const;

    // When an app-open ad was last offered on resume (the engine's real-time
    // clock); starts far in the past so that the first test passes.
    static double Time1ForAds;

    int32_t InterStiitalCount = 0;
    int32_t BannerAdCount = 0;
    int32_t RectBannerCount = 0;
    int32_t RewardCount = 0;
    int32_t RewardIntCount = 0;
    int32_t AppOpenCount = 0;
    [[maybe_unused]] int32_t OpenAdCount = 0;  // declared for the scenes; nothing reads it

    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::shared_ptr<engine::InterstitialAd> CPinterstitial;  // declared for the scenes; nothing reads it
    std::shared_ptr<engine::BannerView> bannerView;
    std::shared_ptr<engine::BannerView> RectbannerView;
    std::shared_ptr<engine::BannerView> smallBanner;  // declared for the scenes; nothing reads it
    std::shared_ptr<engine::RewardedAd> rewardedAd;
    std::shared_ptr<engine::RewardedInterstitialAd> rewardedInterAd;
    std::shared_ptr<engine::AppOpenAd> AppopenView;

    bool is_initialized = false;
    bool Consent = false;
    bool isBannerAfter = false;
    bool isRewarded = false;
    bool rewardedInterstitialLoaded = false;
    bool AdLoading = false;
    // Scene changes so far, and the one the last closed interstitial closed in:
    // its smart banner comes back on that screen only.
    int32_t sceneChanges_ = 0;
    int32_t closedInScene_ = -1;
    engine::AdEvent<const engine::AdError&>::Id rewardFailedId_ = 0;
};
