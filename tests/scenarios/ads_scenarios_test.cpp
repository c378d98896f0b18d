/*
 * Runs the game's executable headless with scenario scripts about ads and analytics, and judges
 * each run mainly by its exit code: 0 when the script's expectations held. The fixture supplies
 * the working folder and the captured output, whose tail is added to failure messages.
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

    // The extra arguments come last, so a second --scene among them follows the default GamePlay;
    // the analytics test relies on this to begin at StartUp.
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
    EXPECT_EQ(out.find("house-interstitial"), std::string::npos) << "no log line names a request";
}

TEST_F(AdsScenario, FailingIdsRotateAndTheNextShowStartsFromTheFirst) { EXPECT_EQ(play("ads_rotation.script"), 0) << tail(); }

TEST_F(AdsScenario, AVideoWatchedToTheEndRevivesAFailedLevel) { EXPECT_EQ(play("ads_revive.script"), 0) << tail(); }

TEST_F(AdsScenario, WithAnalyticsUnavailableTheGameRunsAndNoEventIsRecorded) {
    // The analytics component is made on the start-up screen and survives into the studio.
    const fs::path script = dir / "level.script";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game reads it.
    std::ofstream(script) << "network off\npref set TermsShown 1\nstate set LevelMode FreeMode\nframes 1\nload GamePlay\n"
                             "wait 2\ncall UIManager UIHelper.levelFailFunction\nwait 1\n"
                             "expect log \"Level Fail\"\nexpect events 0\n";
    const std::vector<std::string> fromStartUp = {"--scene", "StartUp"};
    std::vector<std::string> unavailable = fromStartUp;
    unavailable.insert(unavailable.end(), {"--analytics", "unavailable"});
    EXPECT_EQ(play(script.string(), false, unavailable), 0) << tail();
    // The control run: the same script must fail on its "expect events 0" once analytics works, or
    // the pass above would prove nothing.
    EXPECT_EQ(play(script.string(), false, fromStartUp), 1) << "the same run with analytics records the level's events";
    // Repeats the first run after one that did record events in the same save folder, so a count
    // that included older events would fail here.
    EXPECT_EQ(play(script.string(), false, unavailable), 0)
        << "expectations speak of their own run, not of the earlier runs the save folder keeps\n"
        << tail();
}

TEST_F(AdsScenario, TheBuiltInPlayerClosesAnAdAndFinishesTheLevel) {
    EXPECT_EQ(play("ads_autoplay.script", true), 0) << tail();
}

}  // namespace
