/*
 * Drives an ad manager through simulated frames against a house ad network, then checks what was
 * requested, what is on screen and which flags are left. A test fills the id lists with build(),
 * in most cases runs the two-second start-up with initialized(), and then acts as the player
 * would. Time moves only when a test steps frames, so each expectation holds for a known moment of
 * the run. The network's request list grows for the whole test, so later checks compare with an
 * earlier count or look at the last entry. Unit behaviour has to be set before the load it is
 * meant to affect.
 */
#include "ads/ads_manager_wrapper.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/ads_script.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_manager.h"
#include "tests/ads/ads_fixture.h"

namespace {

using engine::AdFormat;
using Strings = std::vector<std::string>;

// Gives the tests their suite name and adds nothing to the fixture. GoogleTest builds a new one
// for each test, so no request or flag carries over.
struct AdsManager : ads_test::AdsFixture {};

TEST_F(AdsManager, NothingIsRequestedBeforeTheConsentAnswerThenOneOfEveryFormatAfterTwoSeconds) {
    build();
    EXPECT_EQ(AdsManagerWrapper::Instance.get(), ads);
    EXPECT_EQ(e.services().screen->sleepTimeout(), -1);
    EXPECT_TRUE(ads->gameObject().surviveSceneLoad());
    ads->ShowAppOpen();  // an early app-open load goes nowhere before initialisation
    // Five seconds is well past the two-second delay, so the silence shows that the wait is
    // counted from initialize and not from the manager's creation.
    seconds(5);
    EXPECT_TRUE(net.requestLines().empty());

    ads->initialize(false);
    seconds(1.9);
    EXPECT_TRUE(net.requestLines().empty()) << "the handler runs two seconds after initialize";
    seconds(0.3);
    EXPECT_TRUE(ads->InitSucceded);
    Strings formats;
    for (auto& j : requests()) formats.push_back(j["format"]);
    // The order matters as well as the content. The smart and the rectangle banner both report the
    // format "banner" and differ only in size, hence the two entries. At 2.2 s the first loads,
    // started at about 2 s and taking 0.25 s, are still unanswered.
    EXPECT_EQ(formats, (Strings{"interstitial", "banner", "banner", "rewarded_interstitial", "rewarded", "app_open"}));
    EXPECT_TRUE(logged("Smart Banner Load Request"));
}

TEST_F(AdsManager, ConsentExtraGoesOnInterstitialRectangleAndRewardedRequestsOnly) {
    struct Case {
        const char* name;
        int stored;  // -1: no key
        const char* npa;
    };
    // Each case needs its own engine, because the preference must be stored before the manager is
    // built and initialised. The value 7 shows that the test is for non-zero and not for exactly
    // 1, and a missing key counts as 0.
    for (Case c : {Case{"yes", 1, "1"}, Case{"no", 0, "0"}, Case{"no answer", -1, "0"}, Case{"other non-zero", 7, "1"}}) {
        ads_test::Standalone f;
        if (c.stored >= 0) f.e.prefs().setInt("userConsent", c.stored);
        f.build();
        f.initialized();
        for (auto& j : f.requests()) {
            // value() with a default copes with formats that have no size; operator[] would add a
            // null member to the request and it would then appear in the failure message.
            const bool carries = j["format"] == "interstitial" || j["format"] == "rewarded" || j.value("size", "") == "medium_rectangle";
            // The other formats must carry an empty object: a request with no extras at all would
            // read as null, which is not equal to {}.
            nlohmann::json want = carries ? nlohmann::json{{"npa", c.npa}} : nlohmann::json::object();
            EXPECT_EQ(j["extras"], want) << c.name << ": " << j.dump();
        }
        EXPECT_EQ(f.ads->consent(), std::string(c.npa) == "1") << c.name;
    }
}

TEST_F(AdsManager, AFailingIdMovesToTheNextAtOnceAndTheLastFailureWaitsForTheNextShow) {
    for (auto id : {"inter-a", "inter-b", "inter-c"}) net.setFills(id, false);
    build();
    initialized();
    // The ids fail one after another, 0.25 s apart: about 2.25, 2.5 and 2.75 s after initialize.
    // initialized() stops at 2.45 s, so this wait takes the run past the third failure.
    seconds(3 * kLoad + 0.2);
    EXPECT_EQ(units("interstitial"), (Strings{"inter-a", "inter-b", "inter-c"}));
    // The index goes back to the first id after the last failure, but that alone starts no load.
    EXPECT_EQ(ads->interstitialIndex(), 0);
    seconds(5);
    EXPECT_EQ(units("interstitial").size(), 3u) << "no request after the last id failed";

    net.setFills("inter-a", true);
    ads->ShowInterstitial(false);
    // The show is due one second after the call, and the new load starts only about then. Had it
    // started with the call, its 0.25 s would have been over in time and an ad would be up here.
    seconds(1.05);
    EXPECT_EQ(units("interstitial").back(), "inter-a") << "the show attempt starts again from the first id";
    EXPECT_FALSE(net.fullScreenAd()) << "nothing was ready when the show was due";
    seconds(kLoad + 0.1);
    EXPECT_TRUE(ads->IsInterstitialAvailable());
}

TEST_F(AdsManager, AOneEntryListWhoseIdFailsStaysAtZeroWithoutRetrying) {
    net.setFills("rect-a", false);
    build();
    // Has to follow build(), which fills this list with three ids, and come before initialize,
    // which leads to the first load.
    ads->BanneradUnitIdRect = {"rect-a"};
    initialized();
    seconds(3);
    EXPECT_EQ(units("banner").size(), 2u) << "one smart, one rectangle request";
    EXPECT_EQ(ads->rectBannerIndex(), 0);
    // Each failure writes this line, so a count of one also rules out a retry of the same id.
    EXPECT_EQ(logCount("Bexolan >> Rect Banner Failed To Load: 0"), 1);
}

TEST_F(AdsManager, RectangleBannerLogsEachFailureWithItsIndexAndLoadsTheThirdId) {
    net.setFills("rect-a", false);
    net.setFills("rect-b", false);
    build();
    initialized();
    // The third rectangle request goes out about 2.5 s after initialize and is answered at about
    // 2.75 s; this wait ends at 3.2 s.
    seconds(3 * kLoad);
    Strings rect;
    // The smart banner's request has the same format, so the rectangle's ids have to be picked out
    // by size.
    for (auto& j : requests("banner"))
        if (j["size"] == "medium_rectangle") rect.push_back(j["unit"]);
    EXPECT_EQ(rect, (Strings{"rect-a", "rect-b", "rect-c"}));
    EXPECT_TRUE(logged("Bexolan >> Rect Banner Failed To Load: 0"));
    EXPECT_TRUE(logged("Bexolan >> Rect Banner Failed To Load: 1"));
    EXPECT_TRUE(ads->isReactBanner);
    EXPECT_TRUE(logged("Bexolan >> Rect Banner Loaded"));
}

TEST_F(AdsManager, ShowInterstitialBeforeInitialisationRunsTheLoadingScreenForTwoSecondsAndShowsNothing) {
    build();
    // Stands for a game paused by its time scale. The loading screen counts game time, so the show
    // must set the scale back to 1 or the two seconds would never pass.
    e.time().setTimeScale(0);
    ads->ShowInterstitial(false);
    EXPECT_FLOAT_EQ(e.time().timeScale(), 1);
    frames(1);
    EXPECT_TRUE(loading->activeSelf());
    seconds(1.9);
    EXPECT_TRUE(loading->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_FALSE(ads->AdShown);
    EXPECT_TRUE(net.requestLines().empty());
}

TEST_F(AdsManager, AClosedInterstitialEndsTheLoadingScreenReloadsFromTheFirstIdAndBringsTheBannerBack) {
    build();
    initialized();
    ads->ShowSmartBanner();
    ASSERT_TRUE(ads->smartBannerView()->onScreen());
    // The argument asks for the smart banner to return after the ad closes; with false it stays
    // away.
    ads->ShowInterstitial(true);
    EXPECT_FALSE(ads->smartBannerView()->wantsShown()) << "banners go before a full-screen ad";
    seconds(1.05);
    ASSERT_TRUE(net.fullScreenAd());
    EXPECT_TRUE(ads->AdShown);
    EXPECT_TRUE(e.applicationPaused()) << "the game is paused behind the ad";
    seconds(10);
    EXPECT_TRUE(loading->activeSelf()) << "game time stands still behind the ad";
    const size_t before = units("interstitial").size();

    ASSERT_TRUE(net.closeFullScreen());
    frames(1);
    EXPECT_FALSE(e.applicationPaused());
    EXPECT_FALSE(ads->AdShown) << "the resume after our own ad clears the flag";
    EXPECT_FALSE(net.fullScreenAd()) << "and shows no app-open ad";
    EXPECT_EQ(units("interstitial").size(), before + 1);
    EXPECT_EQ(units("interstitial").back(), "inter-a");
    // Counted in frames of 1/60 s from the close: 1 + 27 = 28 is just short of the half second
    // (30), 6 more make 34 and pass it, and the last 30 make 64, just past the full second.
    seconds(0.45);
    EXPECT_TRUE(loading->activeSelf());
    seconds(0.1);
    EXPECT_FALSE(loading->activeSelf()) << "half a second after the close";
    EXPECT_FALSE(ads->smartBannerView()->wantsShown());
    seconds(0.5);
    EXPECT_TRUE(ads->smartBannerView()->onScreen()) << "one second after the close";
}

TEST_F(AdsManager, TheTimerAnswersFalseAtExactlyThirtySecondsAndTrueJustAfter) {
    build();
    EXPECT_TRUE(ads->isDealayCompleteForAds()) << "before any stamp";
    e.frame(0.5);
    ads->setTime1ForAds();
    // The stamp is taken right after the half-second frame, and both steps are exact in binary, so
    // the gap is 30 with no rounding. The comparison is strict: 30 is refused and 30.001 accepted.
    e.frame(30.0);
    EXPECT_FALSE(ads->isDealayCompleteForAds());
    e.frame(0.001);
    EXPECT_TRUE(ads->isDealayCompleteForAds());
}

TEST_F(AdsManager, AResumeOffersAnAppOpenAdOnlyMoreThanThirtySecondsAfterTheLastOffer) {
    build();
    initialized();
    ASSERT_TRUE(ads->appOpenAd());
    // A pause followed at once by a resume plays the player leaving the game and coming back; the
    // offer is made within the resume itself.
    e.setApplicationPaused(true);
    e.setApplicationPaused(false);
    ASSERT_TRUE(net.fullScreenAd()) << "the first return of a run qualifies";
    EXPECT_EQ(net.fullScreenAd()->format(), AdFormat::AppOpen);
    net.closeFullScreen();
    seconds(1);
    EXPECT_EQ(units("app_open").back(), "open-a") << "the next app-open loads from the first id";

    seconds(9);
    e.setApplicationPaused(true);
    e.setApplicationPaused(false);
    EXPECT_FALSE(net.fullScreenAd()) << "10 s after the offer";
    // The refused return at 10 s must not have stamped the timer: counted from there only 21 s
    // would have passed, and the return at 31 s would be refused too.
    seconds(21);
    e.setApplicationPaused(true);
    e.setApplicationPaused(false);
    ASSERT_TRUE(net.fullScreenAd()) << "31 s after the offer";
    net.closeFullScreen();
    frames(1);
    e.setApplicationPaused(true);
    e.setApplicationPaused(false);
    EXPECT_FALSE(net.fullScreenAd()) << "the offer was stamped again";
}

// The close of an app-open ad shown on resume is itself a return to the game:
// kept up past the thirty seconds, it must not bring a second one at once.
TEST_F(AdsManager, AnAppOpenShownOnResumeIsNotFollowedByAnotherWhenItCloses) {
    build();
    initialized();
    seconds(1);
    e.setApplicationPaused(true);
    e.setApplicationPaused(false);
    ASSERT_TRUE(net.fullScreenAd());
    EXPECT_TRUE(ads->AdShown);
    // One frame lets the pause behind the ad take hold, so that closing the ad later produces a
    // real resume.
    frames(1);
    ASSERT_TRUE(e.applicationPaused()) << "the game is paused behind the ad";
    seconds(1);   // the next app-open is ready
    e.frame(31);  // the player looks at it for more than thirty seconds
    net.closeFullScreen();
    frames(2);
    EXPECT_FALSE(e.applicationPaused());
    EXPECT_FALSE(net.fullScreenAd()) << "no second app-open";
    EXPECT_FALSE(ads->AdShown) << "that resume used the flag up";
    // Also shows that the resume caused by the close left the timer alone. Counted from the offer,
    // over 30 s have passed; counted from the close, only two frames.
    e.setApplicationPaused(true);
    e.setApplicationPaused(false);
    EXPECT_TRUE(net.fullScreenAd()) << "the next real return more than thirty seconds on offers one again";
}

TEST_F(AdsManager, ShowAppOpenWhileTheFirstLoadIsUnderWayShowsTheLoadingScreenAndNoAd) {
    // With a ten-second load the first app-open ad is still on its way through the whole test,
    // which ends about 4 s after initialize.
    net.setUnit("open-a", engine::AdUnitBehaviour{true, 10, 5});
    build();
    ads->initialize(true);
    seconds(2.1);
    ASSERT_TRUE(ads->appOpenLoading());
    ads->ShowAppOpen();
    // The flag is set by the attempt, even though no ad comes up.
    EXPECT_TRUE(ads->AdShown);
    seconds(1.05);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(net.fullScreenAd());
    seconds(1);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(units("app_open").size(), 1u) << "a load under way is not restarted";
}

TEST_F(AdsManager, ARewardedVideoGrantsOnceFromTheFrameStepAndOnlyWhenWatchedToTheEnd) {
    build();
    initialized();
    seconds(kLoad + 0.1);  // video-a filled after the first load
    int granted = 0;
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    ads->ShowRewardedVideo([&] { ++granted; });
    ASSERT_TRUE(net.fullScreenAd());
    EXPECT_TRUE(ads->AdShown);
    net.closeFullScreen();  // closed early
    seconds(1);
    EXPECT_EQ(granted, 0);
    seconds(kLoad + 0.1);
    ASSERT_TRUE(ads->IsRewardedVideoAvailable()) << "a close reloads";
    EXPECT_EQ(units("rewarded").back(), "video-a");

    ads->ShowRewardedVideo([&] { ++granted; });
    seconds(4);
    EXPECT_EQ(granted, 0) << "the video runs five seconds";
    // That makes 5.1 s of a five-second video. The ad is still open here, so the reward cannot
    // have come from the close.
    seconds(1.1);
    EXPECT_EQ(granted, 1) << "granted as the video ends, before it is closed";
    net.closeFullScreen();
    seconds(2);
    EXPECT_EQ(granted, 1) << "once per granted reward";
    EXPECT_FALSE(net.fullScreenAd());
}

TEST_F(AdsManager, ShowRewardedVideoWithNoVideoReadyStoresNothingAndStartsNoLoad) {
    net.setFills("video-a", false);
    net.setFills("video-b", false);
    build();
    initialized();
    seconds(1);
    // Both ids have failed by now, so the count is settled. Unlike ShowInterstitial, a show with
    // nothing ready must not add a request.
    const size_t before = units("rewarded").size();
    ads->ShowRewardedVideo([] {});
    seconds(1);
    // A callback left stored here could be paid out by a later video that the player did not start
    // for it.
    EXPECT_FALSE(ads->RewardHandle);
    EXPECT_FALSE(ads->AdShown);
    EXPECT_EQ(units("rewarded").size(), before);
    EXPECT_EQ(ads->rewardedIndex(), 0);
}

TEST_F(AdsManager, ARewardedInterstitialGrantsInsideItsCallbackAndCannotBeShownTwice) {
    build();
    initialized();
    ASSERT_TRUE(ads->IsRewardedInterAvailable());
    int granted = 0;
    ads->ShowRewardedInterstitialAd([&] { ++granted; });
    ASSERT_TRUE(net.watchToEnd());
    seconds(0.5);
    EXPECT_EQ(granted, 1);
    // Both callbacks raise the same counter, so a total of 1 means that the second one was never
    // called.
    ads->ShowRewardedInterstitialAd([&] { ++granted; });
    seconds(1);
    EXPECT_EQ(granted, 1) << "the shown ad fails to present a second time";
    EXPECT_FALSE(net.fullScreenAd());
}

TEST_F(AdsManager, BannersShowOnlyWhenAskedAfterLoadingAndNeverOverAPlaceholderObject) {
    net.setUnit("smart-a", engine::AdUnitBehaviour{true, 3, 5});
    build();
    ads->initialize(true);
    seconds(2.1);
    ads->ShowSmartBanner();
    // The smart banner's load ends about 5 s after initialize and this wait runs to 6.1 s, so the
    // ad has arrived and only the early show was lost.
    seconds(4);
    EXPECT_TRUE(ads->smartBannerIsLoaded);
    EXPECT_FALSE(ads->smartBannerView()->onScreen()) << "a show before the load is not remembered";

    // Both banners are loaded by now, so these two objects, known by their names, are what holds
    // the shows back.
    make("SMART_BANNER(Clone)");
    make("MEDIUM_RECTANGLE(Clone)");
    ads->ShowSmartBanner();
    ads->ShowRectBanner_Without_intl();
    EXPECT_FALSE(ads->smartBannerView()->wantsShown());
    EXPECT_FALSE(ads->rectBannerView()->wantsShown());
}

TEST_F(AdsManager, TheRectangleBannerCanBeAskedForWhileItsAdIsStillLoading) {
    net.setUnit("rect-a", engine::AdUnitBehaviour{true, 3, 5});
    build();
    ads->initialize(true);
    seconds(2.1);
    ads->ShowRectBanner_Without_intl();
    // Unlike the smart banner, the rectangle keeps a request made during its load: it is wanted at
    // once but reaches the screen only with the ad.
    EXPECT_TRUE(ads->rectBannerView()->wantsShown());
    EXPECT_FALSE(ads->rectBannerView()->onScreen());
    seconds(3.1);
    EXPECT_TRUE(ads->rectBannerView()->onScreen()) << "it appears once its ad arrives";
}

TEST_F(AdsManager, InitializeHandlerRunDirectlyDropsTheFirstTwoIdsOfFiveListsEvenWhenShorter) {
    build();
    // The lists cover the lengths that matter: longer than two, exactly two, one and none. The
    // shorter ones must end up empty without an error, and the rewarded interstitial list is the
    // one left whole.
    ads->interStitialadUnitId = {"x", "y", "inter-a"};
    ads->BanneradUnitId = {"x"};
    ads->BanneradUnitIdRect = {};
    ads->RewardedadUnitId = {"x", "y", "video-a", "video-b"};
    ads->RewardedInterstitialID = {"rinter-a", "y"};
    ads->OpenAdDovrenID = {"x", "y"};
    ads->InitializeHandler();
    EXPECT_EQ(ads->interStitialadUnitId, (Strings{"inter-a"}));
    EXPECT_TRUE(ads->BanneradUnitId.empty());
    EXPECT_TRUE(ads->BanneradUnitIdRect.empty());
    EXPECT_EQ(ads->RewardedadUnitId, (Strings{"video-a", "video-b"}));
    EXPECT_EQ(ads->RewardedInterstitialID, (Strings{"rinter-a", "y"}));
    EXPECT_TRUE(ads->OpenAdDovrenID.empty());
    seconds(1);
    EXPECT_TRUE(ads->InitSucceded);
    EXPECT_EQ(units("interstitial"), (Strings{"inter-a"}));
    EXPECT_TRUE(units("app_open").empty()) << "an empty list makes no request";
    EXPECT_FALSE(loggedError());
}

TEST_F(AdsManager, InitializeHandlerRunThroughInitializeKeepsEveryId) {
    build();
    ads->initialize(true);
    seconds(2.1);
    // Had the first two ids been dropped here as well, one interstitial id and no app-open id
    // would remain, and the first request would be for inter-c.
    EXPECT_EQ(ads->interStitialadUnitId.size(), 3u);
    EXPECT_EQ(ads->OpenAdDovrenID.size(), 2u);
    EXPECT_EQ(units("interstitial"), (Strings{"inter-a"}));
}

TEST_F(AdsManager, ASecondAdManagerDestroysItsOwnObjectAndTheFirstKeepsItsState) {
    build();
    initialized();
    AdsManagerWrapper* first = ads;
    engine::GameObject& second = make("AdsManager2");
    add<AdsManagerWrapper>(second);
    // The second object is looked for only after a frame has given its destruction time to take
    // effect.
    frames(1);
    EXPECT_EQ(AdsManagerWrapper::Instance.get(), first);
    EXPECT_EQ(e.find("AdsManager2"), nullptr);
    EXPECT_TRUE(first->InitSucceded);
    EXPECT_TRUE(first->IsInterstitialAvailable());
}

TEST_F(AdsManager, AdsScriptBringsTheRectangleAndAnInterstitialAndTakesTheRectangleAwayWithItsPanel) {
    build();
    initialized();
    // Created inactive so that adding the component starts nothing; switching the panel on is the
    // zero point for the times below.
    engine::GameObject& panel = make("Panel", nullptr, false);
    panel.addComponent<AdsScript>();
    panel.setActive(true);
    seconds(1.05);
    EXPECT_TRUE(net.fullScreenAd()) << "the interstitial one second in";
    // The ad has to go before time is stepped again, because game time stands still behind it and
    // the rectangle would never come due.
    net.closeFullScreen();
    seconds(1.1);
    EXPECT_TRUE(ads->rectBannerView()->onScreen()) << "2.05 s after the panel appeared";
    panel.setActive(false);
    EXPECT_FALSE(ads->rectBannerView()->wantsShown());
}

// Banners belong to the screen that asked for them.
TEST_F(AdsManager, ASceneChangeTakesEveryBannerDownAndTheBannerAfterAnInterstitialComesBackOnlyWhereItClosed) {
    build();
    initialized();
    ads->ShowSmartBanner();
    ads->ShowRectBanner_Without_intl();
    ASSERT_EQ(net.onScreen().size(), 2u);
    e.scenes().loadFromJson(nlohmann::json{{"objects", nlohmann::json::array()}}, "Next", "scenes/Next.json");
    EXPECT_TRUE(net.onScreen().empty()) << "a scene change takes both banners down";

    struct Case {
        const char* name;
        bool changeScene;   // the player leaves within the second after the close
        bool laterWithout;  // a later interstitial asks for no banner
        bool bannerBack;
    };
    // The cases share one manager. The return is due one second after the close, the change comes
    // at 0.5 s and the check at 1.1 s. In the last case the second interstitial is not due until
    // 1.5 s, so a missing banner there means that its return was cancelled, not that an ad covers
    // it.
    for (const Case c : {Case{"stays", false, false, true}, Case{"leaves", true, false, false}, Case{"another ad", false, true, false}}) {
        SCOPED_TRACE(c.name);
        ads->ShowInterstitial(true);
        seconds(1.05);
        ASSERT_TRUE(net.closeFullScreen());
        seconds(0.5);
        if (c.changeScene) e.scenes().loadFromJson(nlohmann::json{{"objects", nlohmann::json::array()}}, "Next", "scenes/Next.json");
        if (c.laterWithout) ads->ShowInterstitial(false);
        seconds(0.6);
        EXPECT_EQ(ads->smartBannerView()->onScreen(), c.bannerBack);
        // Settles the state for the next case: the second interstitial, if there was one, comes up
        // and is closed, the reload and loading screen run out, and a banner that came back is
        // hidden.
        seconds(2);
        if (net.fullScreenAd()) net.closeFullScreen();
        seconds(2);
        ads->HideSmartBanner();
    }
}

}  // namespace
