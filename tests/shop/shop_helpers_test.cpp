/*
 * Covers the shop's small helpers: cash for a watched video, taking down the menu's banner, calls
 * bound to the first frame, and a label that follows a slider. The reward goes through the wallet
 * to the "Cash" preference and the cash label, or ends in a log line when there is no wallet.
 * Watching and granting are tested apart, so the payment needs no real video.
 */
#include "components/start_calls.h"
#include "shop/slider_value_text.h"
#include "shop/video_cash_reward.h"
#include "state/game_player_prefs.h"
#include "tests/ads/ads_fixture.h"
#include "tests/gameplay/level_fixture.h"

namespace {

using engine::GameObject;

struct VideoCash : level_test::LevelFixture {
    VideoCashReward* video = nullptr;
    GameObject* note = nullptr;
    GamePlayerPrefs* wallet = nullptr;
    engine::Text* cash = nullptr;

    // Wires everything before the one frame at the end, so the components start with their
    // references set. Without a wallet, the cash label is not made either.
    void build(bool withWallet) {
        GameObject& o = make("Shop");
        if (withWallet) {
            wallet = &add<GamePlayerPrefs>(o);
            wallet->isUsingCash = true;
            wallet->m_Cash = cash = &add<engine::Text>(make("Cash"));
        }
        video = &add<VideoCashReward>(o);
        video->RewardCash = 2500;
        video->NoVideoMessage = note = &make("NoVideo", nullptr, false);
        frames(1);
    }
    // The cast is unchecked: it holds only while the test services use a FixedNetworkCheck, and
    // another type here would be undefined behaviour.
    void online(bool on) { static_cast<engine::FixedNetworkCheck&>(*e.services().network).setOnline(on); }
};

// Without a network, an ad manager or a wallet to pay into, the control says
// so for a moment and pays nothing. (No ad manager is in the game yet, so
// every case ends there.)
struct NoVideo : VideoCash, ::testing::WithParamInterface<std::pair<bool, bool>> {};

TEST_P(NoVideo, TheNoteShowsForAMomentAndNothingIsPaid) {
    const auto [withWallet, net] = GetParam();
    online(net);
    build(withWallet);
    video->WatchVideoForCash();
    EXPECT_TRUE(logged("No Video Available"));
    EXPECT_TRUE(note->activeSelf());
    EXPECT_EQ(e.prefs().getInt("Cash", 0), 0);
    // Turns the note's seconds into frames at 60 a second, with two to spare: 2 seconds would give
    // 122 frames.
    frames(int(60 * video->NoVideoSeconds) + 2);
    EXPECT_FALSE(note->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(WalletAndNetwork, NoVideo,
                         ::testing::Values(std::pair{false, false}, std::pair{false, true}, std::pair{true, false}, std::pair{true, true}));

TEST_F(VideoCash, AWatchedVideoPaysThroughTheWalletShowsAndKeepsIt) {
    e.prefs().setInt("Cash", 7500);
    build(true);
    const int flushes = prefs->flushes;
    // Calls the grant directly, as if a video had been watched: 7500 + 2500 = 10000.
    video->GrantVideoCash();
    EXPECT_EQ(e.prefs().getInt("Cash"), 10000);
    EXPECT_TRUE(logged("Cash10000"));
    EXPECT_EQ(cash->text, "10000");
    EXPECT_EQ(prefs->flushes, flushes + 1);
}

TEST_F(VideoCash, ARewardWithTheWalletGoneIsLoggedNotCrashed) {
    // The wallet is found through this static pointer, so it is cleared before the components
    // start.
    GamePlayerPrefs::Instance = nullptr;
    build(false);
    video->GrantVideoCash();
    EXPECT_TRUE(logged("No Wallet Found: video cash not paid"));
    EXPECT_FALSE(e.prefs().hasKey("Cash"));
}

// The menu's smart banner would cover the shop's top row; the shop takes it
// down when it opens.
struct ShopBanner : ads_test::AdsFixture {};

TEST_F(ShopBanner, TheShopTakesDownTheMenusSmartBanner) {
    build();
    initialized();
    ads->ShowSmartBanner();
    // Stops the test here if the banner never appeared; otherwise the last check would prove
    // nothing.
    ASSERT_TRUE(ads->smartBannerView()->onScreen());
    add<VideoCashReward>(make("Shop"));
    frames(1);
    EXPECT_FALSE(ads->smartBannerView()->wantsShown());
}

struct ShopHelpers : level_test::LevelFixture {};

TEST_F(ShopHelpers, StartCallsRunsItsBindingsOnceAndSliderTextFollowsValueAndMaximum) {
    GameObject& o = make("Row");
    auto& slider = add<engine::Slider>(o);
    slider.maxValue = 50;
    slider.wholeNumbers = true;
    auto& label = add<engine::Text>(make("Value"));
    auto& value = add<SliderValueText>(label.gameObject());
    value.slider = &slider;
    auto& calls = add<StartCalls>(o);
    int runs = 0;
    calls.onFirstFrame.addListener([&] { ++runs; });
    slider.setValue(30);
    frames(3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(label.text, "30 / 50");
    // The value stays at 30, so a label refreshed only on value changes would still read "30 /
    // 50". It has to look at the maximum as well.
    slider.maxValue = 100;  // the shop changes maxima without touching values
    frames(1);
    EXPECT_EQ(label.text, "30 / 100");
}

}  // namespace
