/*
 * Drives the simulated ad network through a real engine, stepping frames by hand so load times,
 * countdowns and callbacks fall on known frames. The fixture registers a unit that fills and one
 * that fails. A typical test initialises the network, creates an ad, attaches listeners, loads it,
 * steps past the load time and then shows, taps or closes it. Events are collected in a local list
 * and compared as a whole, so their order is checked too. Most checks turn on delay: a call
 * changes the network's state at once, but its listeners hear of it on a later frame.
 */
#include "platform/ads/ad_network.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"

namespace {

using namespace engine;

// The engine is declared before the reference because members are built in that order, and
// addAdNetwork needs a finished engine.
struct Network : ::testing::Test {
    Engine e;
    AdNetwork& net = addAdNetwork(e);

    // Both units answer after 0.5 s. The last value is the error code a failing unit reports,
    // which the first test reads back as "fails failed 3".
    Network() {
        net.setUnit("fills", AdUnitBehaviour{true, 0.5, 3});
        net.setUnit("fails", AdUnitBehaviour{false, 0.5, 3});
    }
    // Thirty of these frames make 0.5 s, the units' load time. Tests that need a loaded ad step 31
    // to be one frame past it.
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(1.0 / 60);
    }
    // Uses up one frame, so both clocks stand at 1/60 s afterwards; the request file test counts
    // that frame in its expected times.
    void ready() {
        bool done = false;
        net.initialize([&] { done = true; });
        EXPECT_FALSE(done) << "never inside the call";
        frames(1);
        ASSERT_TRUE(done);
    }
};

TEST_F(Network, AnswersComeOnALaterFrameAfterTheUnitsLoadTime) {
    ready();
    auto ok = net.createInterstitial("fills");
    auto bad = net.createInterstitial("fails");
    auto unknown = net.createInterstitial("nobody");
    std::vector<std::string> seen;
    ok->onAdLoaded.attach([&] { seen.push_back("fills loaded"); });
    bad->onAdFailedToLoad.attach([&](const AdError& err) { seen.push_back("fails failed " + std::to_string(err.code)); });
    unknown->onAdFailedToLoad.attach([&](const AdError& err) { seen.push_back("unknown failed " + std::to_string(err.code)); });
    ok->load(AdRequest{});
    bad->load(AdRequest{});
    unknown->load(AdRequest{});
    EXPECT_TRUE(seen.empty());
    // One frame is about 0.017 s, well short of the 0.2 s an unknown unit takes.
    frames(1);
    EXPECT_TRUE(seen.empty() || seen == std::vector<std::string>{}) << "unknown units answer after 0.2 s, not at once";
    // With the frame before, this makes 30 frames or 0.5 s. The unknown unit has answered at 0.2
    // s; the other two fall due together and answer in the order they were loaded.
    frames(29);
    EXPECT_EQ(seen, (std::vector<std::string>{"unknown failed 1", "fills loaded", "fails failed 3"}));
    EXPECT_TRUE(ok->isLoaded());
    EXPECT_FALSE(bad->isLoaded());
}

// Skips ready() on purpose. The load still gets an answer, a failure, so a caller waiting for one
// isn't left hanging, while no request line is recorded.
TEST_F(Network, NothingGoesOutBeforeInitialisation) {
    auto ad = net.createInterstitial("fills");
    bool failed = false;
    ad->onAdFailedToLoad.attach([&](const AdError&) { failed = true; });
    ad->load(AdRequest{});
    frames(2);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(net.requestLines().empty());
}

TEST_F(Network, EveryRequestIsAppendedToTheRequestFileAsOneJsonObject) {
    // The process id keeps test processes running side by side out of one another's folder, and
    // clearing it first removes lines left by an earlier run that had the same id.
    auto dir = std::filesystem::temp_directory_path() / ("ad-requests-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    net.setRecordFolder(dir.string());
    ready();
    // Set after ready(), so the first frame counts in full and the next 60 at half speed: game
    // time is 1/60 + 60/60 * 0.5, about 0.517 s, and real time 1/60 + 1, about 1.017 s.
    e.time().setTimeScale(0.5);
    frames(60);
    AdRequest r;
    // The same key twice: the later value replaces the earlier one, so the file holds a single
    // "npa" of "1".
    r.addExtra("npa", "0").addExtra("npa", "1");
    net.createRewarded("fills")->load(r);
    net.createBanner("fills", AdSize::MediumRectangle, AdPosition::BottomRight)->load(AdRequest{});
    net.loadAppOpen("fails", ScreenOrientation::LandscapeLeft, AdRequest{}, nullptr);

    // No frame runs between the loads and this read, so each line has to be in the file by the
    // time its load call returns.
    std::ifstream in(dir / "ad-requests.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["format"], "rewarded");
    EXPECT_EQ(lines[0]["unit"], "fills");
    EXPECT_EQ(lines[0]["extras"], (nlohmann::json{{"npa", "1"}}));
    EXPECT_NEAR(lines[0]["game_time"].get<double>(), 1.0 / 60 + 0.5, 0.002) << "game time at half speed";
    EXPECT_NEAR(lines[0]["real_time"].get<double>(), 1.0 / 60 + 1, 0.002);
    EXPECT_EQ(lines[1]["size"], "medium_rectangle");
    EXPECT_EQ(lines[1]["position"], "bottom_right");
    EXPECT_EQ(lines[1]["extras"], nlohmann::json::object());
    EXPECT_EQ(lines[2]["orientation"], "landscape_left");
    // Unit names belong in the request file and must not leak into the engine's log.
    for (auto& entry : e.log().recent()) EXPECT_EQ(entry.text.find("fills"), std::string::npos) << "no log line: " << entry.text;
    std::filesystem::remove_all(dir);
}

TEST_F(Network, BannersSitInTheirPlacesOnceLoadedAndAskedFor) {
    ready();
    auto smart = net.createBanner("fills", AdSize::SmartBanner, AdPosition::Top);
    auto rect = net.createBanner("fills", AdSize::MediumRectangle, AdPosition::BottomRight);
    smart->load(AdRequest{});
    rect->load(AdRequest{});
    // Hidden while still loading: the wish is remembered, so the banner doesn't pop up when its
    // load completes.
    rect->hide();
    frames(31);
    ASSERT_EQ(net.onScreen().size(), 1u) << "a hidden banner stays off the screen";
    rect->show();
    auto shown = net.onScreen();
    ASSERT_EQ(shown.size(), 2u);
    // The y axis points up: the top banner's upper edge equals the screen height, and the bottom
    // one starts at 0.
    const ScreenInfo s = e.services().screen->info();
    const Rect top = shown[0].area, corner = shown[1].area;
    EXPECT_FLOAT_EQ(top.width, float(s.width));
    EXPECT_FLOAT_EQ(top.y + top.height, float(s.height));
    EXPECT_FLOAT_EQ(corner.x + corner.width, float(s.width));
    EXPECT_FLOAT_EQ(corner.y, 0);
    EXPECT_NEAR(corner.width / corner.height, 300.0 / 250.0, 1e-3);
    // A press in the middle of the screen misses both banners and is left to the game; a press on
    // one is taken.
    EXPECT_FALSE(net.takePointer(PointerInput{PointerAction::Down, {float(s.width) / 2, float(s.height) / 2}}));
    EXPECT_TRUE(net.takePointer(PointerInput{PointerAction::Down, corner.center()}));
}

TEST_F(Network, AFullScreenAdHoldsTheGameTakesEveryPointerAndClosesFromItsControl) {
    ready();
    auto ad = net.createInterstitial("fills");
    std::vector<std::string> seen;
    ad->onAdClosed.attach([&] { seen.push_back("closed"); });
    ad->load(AdRequest{});
    frames(31);
    ad->show();
    ad->show();  // a second show while up changes nothing
    // Game time must stand still for the 60 frames the ad is up, though the frames themselves go
    // on.
    const double t = e.time().gameTime();
    frames(60);
    EXPECT_DOUBLE_EQ(e.time().gameTime(), t);
    EXPECT_TRUE(e.applicationPaused());
    auto shown = net.onScreen();
    ASSERT_EQ(shown.size(), 1u);
    const float height = float(e.services().screen->info().height);
    EXPECT_GE(shown[0].close.height / height, 44.f / 390) << "the close control takes a finger on a phone held sideways";
    // A press that hits nothing useful is still swallowed, so it can't reach the game underneath.
    EXPECT_TRUE(net.takePointer(PointerInput{PointerAction::Down, {10, 10}}));
    EXPECT_TRUE(net.fullScreenAd()) << "only the close control closes it";
    EXPECT_TRUE(net.takePointer(PointerInput{PointerAction::Down, shown[0].close.center()}));
    EXPECT_FALSE(net.fullScreenAd());
    // The ad is gone from the screen at once, but its listener waits for the next frame. By the
    // end of that frame the pause has ended and game time moves again.
    EXPECT_TRUE(seen.empty());
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(e.applicationPaused());
    EXPECT_GT(e.time().gameTime(), t);
    EXPECT_FALSE(ad->isLoaded()) << "an ad shows once";
}

// A tap on a card opens its link: a full-screen ad's once its close has been
// heard, a banner's at once; a card without a link, and a video, lead nowhere.
TEST_F(Network, ATapOnACardOpensItsLinkAfterTheAdHasClosed) {
    // The third text of a card is its link, handed to onHouseAdOpened as it stands. The second
    // card leaves it empty and so can't be opened.
    net.setCards({{"Machine Shop", "Tune your machines", "shop"}, {"Quiet card", "", ""}});
    ready();
    std::vector<std::string> seen;
    net.onHouseAdOpened.attach([&](const std::string& link) { seen.push_back("open " + link); });
    auto first = net.createInterstitial("fills"), second = net.createInterstitial("fills");
    auto video = net.createRewarded("fills");
    for (auto& ad : {first, second}) ad->onAdClosed.attach([&] { seen.push_back("closed"); });
    first->load(AdRequest{});
    second->load(AdRequest{});
    video->load(AdRequest{});
    frames(31);

    first->show();
    auto shown = net.onScreen();
    ASSERT_GT(shown.back().action.width, 0);
    // The action area is the card's own target, apart from the close control. Pressing it closes
    // the ad and holds the link back until after "closed".
    EXPECT_TRUE(net.takePointer(PointerInput{PointerAction::Down, shown.back().action.center()}));
    EXPECT_FALSE(net.fullScreenAd()) << "the tap closes the ad";
    EXPECT_TRUE(seen.empty()) << "never inside the tap";
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"closed", "open shop"}));

    // Cards take turns from one show to the next. Failing to open a card without a link leaves the
    // ad up, so it has to be closed by hand.
    second->show();  // the next card, which leads nowhere
    EXPECT_FALSE(net.openFullScreen());
    EXPECT_TRUE(net.fullScreenAd());
    net.closeFullScreen();
    video->show();
    EXPECT_FALSE(net.openFullScreen()) << "a video has no card to open";
    net.closeFullScreen();
    // Lets the closings of the second ad and the video be delivered now; otherwise a late "closed"
    // would land in the list after it is cleared.
    frames(2);

    seen.clear();
    net.setCards({{"Your tattoos", "", "gallery"}});
    auto banner = net.createBanner("fills", AdSize::MediumRectangle, AdPosition::BottomRight);
    banner->load(AdRequest{});
    frames(31);
    EXPECT_TRUE(net.takePointer(PointerInput{PointerAction::Down, net.onScreen().at(0).area.center()}));
    EXPECT_TRUE(seen.empty());
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"open gallery"})) << "a banner stays up and its card opens on the next frame";
}

// A second add (a test fixture and the run's setup both asking) keeps the one
// network: one service, one overlay.
TEST(NetworkSetup, AnEngineGetsOneNetworkHoweverOftenItIsAdded) {
    // Builds its own engine because the fixture has already added a network to its one.
    Engine e;
    EXPECT_EQ(e.services().find<AdNetwork>(), nullptr) << "the engine makes none of its own";
    AdNetwork& net = addAdNetwork(e);
    EXPECT_EQ(&addAdNetwork(e), &net);
    EXPECT_EQ(e.services().find<AdNetwork>(), &net);
    EXPECT_EQ(e.overlays().size(), 1u);
    // Going round addAdNetwork and registering a second service of the same type is refused with
    // an exception.
    EXPECT_THROW(e.services().add(std::make_shared<AdNetwork>(e)), std::logic_error);
}

TEST_F(Network, TheBackKeyClosesAFullScreenAdAndNeverReachesTheGame) {
    ready();
    auto ad = net.createInterstitial("fills");
    ad->load(AdRequest{});
    frames(31);
    EXPECT_FALSE(net.takeKey(KeyInput{Key::Escape})) << "nothing on screen: the key is the game's";
    ad->show();
    // While an ad is up, other keys are swallowed too, but they don't close it.
    EXPECT_TRUE(net.takeKey(KeyInput{Key::Left}));
    EXPECT_TRUE(net.fullScreenAd());
    // Sends the key through the input system instead of calling takeKey, and checks afterwards
    // that the game's back key flag stays clear.
    e.services().input->keyDown(Key::Back);
    InputSystem input(e);
    frames(1);
    EXPECT_FALSE(net.fullScreenAd());
    EXPECT_FALSE(e.services().backKeyDown);
}

TEST_F(Network, ARewardedVideoGrantsAtTheEndOfItsCountdownAndNotWhenClosedEarly) {
    ready();
    // At 60 frames a second the early close comes after 1 s and the patient one after about 3.2 s,
    // so the countdown must end between them. The script case waits 10 frames and skips the rest
    // with watchToEnd.
    struct Case {
        const char* how;
        int frames;  // before the player acts
        bool watch;
        bool granted;
    };
    for (Case c :
         {Case{"closed early", 60, false, false}, Case{"sat through", 190, false, true}, Case{"watched (script)", 10, true, true}}) {
        // Each round needs a fresh ad, since one that has been shown is used up.
        auto ad = net.createRewarded("fills");
        std::vector<std::string> seen;
        ad->onUserEarnedReward.attach([&](const AdReward&) { seen.push_back("reward"); });
        ad->onAdClosed.attach([&] { seen.push_back("closed"); });
        ad->load(AdRequest{});
        frames(31);
        ad->show();
        frames(c.frames);
        if (c.watch)
            EXPECT_TRUE(net.watchToEnd());
        else
            EXPECT_TRUE(net.closeFullScreen());
        frames(2);
        // The reward is heard before the closing, and once: sitting through the countdown and then
        // closing doesn't grant it twice.
        std::vector<std::string> want = c.granted ? std::vector<std::string>{"reward", "closed"} : std::vector<std::string>{"closed"};
        EXPECT_EQ(seen, want) << c.how;
    }
    EXPECT_FALSE(net.watchToEnd()) << "nothing on screen";
}

}  // namespace
