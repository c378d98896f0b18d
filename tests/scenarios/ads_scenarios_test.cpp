/*
 * Runs the game's executable headless on scenario scripts and checks how its ads behave: when they
 * appear, how they close, and what they leave on the next screen. The expectations mostly live in
 * the scripts, and the exit code tells whether they held: 0 when all did, 1 in the one run meant
 * to miss. Some scripts are stored files, others are written by the test into its own folder just
 * before the run. Runs within one test share a save folder, so what one stores is there for the
 * next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scenario_fixture.h"

namespace fs = std::filesystem;

namespace {

// The ad manager in the studio scene, driven through the game's executable.
class AdsScenario : public testing_support::ScenarioFixture {
protected:
    AdsScenario() : ScenarioFixture("ads") {}

    // Returns the exit code of the run. The arguments in `more` go last, so a test that passes
    // another --scene relies on the later one replacing GamePlay.
    int play(const std::string& scriptName, bool autoplay = false, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--scene", "GamePlay", "--script", scenarioFile(scriptName)};
        if (autoplay) args.push_back("--autoplay");
        args.insert(args.end(), more.begin(), more.end());
        return playHeadless(std::move(args));
    }
};

TEST_F(AdsScenario, TheLoadingScreenFramesAnInterstitialForTwoSeconds) {
    EXPECT_EQ(play("ads_loading_screen.script"), 0) << tail();
    // The requests went to the file, not to the log.
    EXPECT_TRUE(fs::exists(dir / "save" / "ad-requests.jsonl"));
    // Looks through the output of the run just made; the request's name may appear in the request
    // file only.
    EXPECT_EQ(out.find("house-interstitial"), std::string::npos) << "no log line names a request";
}

TEST_F(AdsScenario, FailingIdsRotateAndTheNextShowStartsFromTheFirst) { EXPECT_EQ(play("ads_rotation.script"), 0) << tail(); }

TEST_F(AdsScenario, AVideoWatchedToTheEndRevivesAFailedLevel) { EXPECT_EQ(play("ads_revive.script"), 0) << tail(); }

TEST_F(AdsScenario, WithAnalyticsUnavailableTheGameRunsAndNoEventIsRecorded) {
    // The analytics component is made on the start-up screen and survives into the studio.
    const fs::path script = dir / "level.script";
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before the game opens it.
    std::ofstream(script) << "network off\npref set TermsShown 1\nstate set LevelMode FreeMode\nframes 1\nload GamePlay\n"
                             "wait 2\ncall UIManager UIHelper.levelFailFunction\nwait 1\n"
                             "expect log \"Level Fail\"\nexpect events 0\n";
    const std::vector<std::string> fromStartUp = {"--scene", "StartUp"};
    std::vector<std::string> unavailable = fromStartUp;
    unavailable.insert(unavailable.end(), {"--analytics", "unavailable"});
    EXPECT_EQ(play(script.string(), false, unavailable), 0) << tail();
    // The counter-check: with analytics available the same script has to fail on "expect events
    // 0". Without it, the first run would also pass if the level never recorded events at all.
    EXPECT_EQ(play(script.string(), false, fromStartUp), 1) << "the same run with analytics records the level's events";
    // Run a third time because the save folder now holds the events of the run before, which must
    // not be counted.
    EXPECT_EQ(play(script.string(), false, unavailable), 0)
        << "expectations speak of their own run, not of the earlier runs the save folder keeps\n"
        << tail();
}

TEST_F(AdsScenario, TheBuiltInPlayerClosesAnAdAndFinishesTheLevel) { EXPECT_EQ(play("ads_autoplay.script", true), 0) << tail(); }

// Every way out of the pause panel takes its rectangle banner with it, and the
// next screen's controls answer a tap. The level is paused at 48 s, with the
// designs out, on the 1280 x 720 headless screen, where the rectangle covers
// the lower design tiles.
TEST_F(AdsScenario, EveryWayOutOfThePausePanelLeavesNoRectangleBehind) {
    const std::string paused =
        "state set LevelMode FreeMode\npref set Levels 1\nframes 1\ncall AdsManager AdsManagerWrapper.initialize true\nwait 4\n"
        "click Canvas/ObjectivePanel/Card/Close\nwait 44\nclick Canvas/PauseButton\nframes 2\n"
        "expect active Canvas/PausePanel true\nexpect banners medium_rectangle\n";
    // Shows that the studio is usable again, not just that the panel is closed: each of the four
    // tiles has to become selected when clicked, which a rectangle left over the lower ones would
    // prevent.
    std::string studio = "expect active Canvas/PausePanel false\nexpect banners none\n";
    for (int k = 0; k < 4; ++k) {
        const std::string design = "Canvas/TattooSelectionPanel/Designs/Flowers/Design" + std::to_string(k);
        studio += "click " + design + "\nwait 0.1\nexpect active " + design + "/Selected true\n";
    }
    // Visits the shop, the gallery and the level selection from the menu. The menu shows its own
    // smart banner, and the shop and the gallery must show none.
    const std::string menu =
        "expect scene MainMenu\nexpect banners smart_banner\n"
        "click Canvas/Buttons/Shop\nframes 2\nexpect scene WeaponShop\nexpect banners none\nload MainMenu\nframes 2\n"
        "click Canvas/Buttons/Gallery\nframes 2\nexpect scene Gallery\nexpect banners none\nload MainMenu\nframes 2\n"
        "click Canvas/Buttons/Play\nframes 2\nexpect scene LevelSelection\n";
    struct Case {
        const char* name;
        std::string exit, next;
    };
    // Each case pairs a way out with what must work afterwards. Resume and restart bring up an
    // interstitial about a second later, which is closed before the next clicks. Switching the
    // sound off leaves the panel open, so its rectangle has to stay until escape. Restart begins
    // the level anew, with the objective panel to close first, so it can't share the studio steps.
    const Case cases[] = {
        {"escape", "key escape\nframes 2\n", studio},
        {"resume", "click Canvas/PausePanel/Card/Resume\nwait 1.1\nexpect ad interstitial\nads close\nwait 1\n", studio},
        {"sound, then escape",
         "click Canvas/PausePanel/Card/Sound\nframes 2\nexpect log \"Sound Off\"\nexpect banners medium_rectangle\nkey escape\nframes 2\n",
         studio},
        {"restart",
         "click Canvas/PausePanel/Card/Restart\nframes 3\nexpect scene GamePlay\nexpect banners none\nwait 1.1\nexpect ad "
         "interstitial\nads close\nwait 1\n",
         "click Canvas/ObjectivePanel/Card/Close\nwait 0.1\nexpect active Canvas/ObjectivePanel false\n"
         "click Canvas/PauseButton\nframes 2\nexpect active Canvas/PausePanel true\n"},
        {"home", "click Canvas/PausePanel/Card/Home\nframes 3\n", menu},
        {"the resume ad's card", "click Canvas/PausePanel/Card/Resume\nwait 1.1\nads open\nframes 3\n",
         "expect log \"House ad opens GamePlay in ChallengeMode\"\nexpect scene GamePlay\nexpect state LevelMode ChallengeMode\nexpect "
         "banners none\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is overwritten for each case. The shared steps in `paused` set the level
        // mode and level number again, so a case doesn't depend on where the last one ended.
        const fs::path script = dir / "pause-exit.script";
        std::ofstream(script) << paused << c.exit << c.next;
        EXPECT_EQ(play(script.string()), 0) << tail();
    }
}

// The menu, with the ad manager of the start-up screen: its banner, Play's
// interstitial over the change to the level selection and the banner back
// after it, then the level's own interstitial with every banner gone.
TEST_F(AdsScenario, TheMenuAndTheLevelSelectionAskForTheirAdsAndLeaveNoneBehind) {
    const fs::path script = dir / "menu.script";
    // Follows one run from start-up to the studio, so every step depends on the one before: an
    // interstitial has to be closed before the next click. The banner is gone right after Play,
    // back once the interstitial is closed, and gone again in the level, also after that level's
    // own interstitial.
    std::ofstream(script)
        << "pref set TermsShown 1\npref set userConsent 1\npref set Levels 1\n"
           "wait 14.1\nexpect ad app_open\nads close\nwait 3\n"
           "expect scene MainMenu\nexpect banners smart_banner\n"
           "click Canvas/Buttons/Play\nframes 2\nexpect scene LevelSelection\nexpect event \"MainMenu\"\nexpect banners none\n"
           "wait 1.1\nexpect ad interstitial\nads close\nwait 1.1\nexpect banners smart_banner\n"
           "click Canvas/Levels/Level1\nframes 2\nexpect scene GamePlay\nexpect banners none\n"
           "wait 1.1\nexpect ad interstitial\nads close\nwait 1\nexpect banners none\n"
           "click Canvas/ObjectivePanel/Card/Close\nwait 0.1\nexpect active Canvas/ObjectivePanel false\n";
    EXPECT_EQ(play(script.string(), false, {"--scene", "StartUp"}), 0) << tail();
}

}  // namespace
