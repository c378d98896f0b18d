#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/sqlite_prefs.h"
#include "tests/support/scenario_fixture.h"

namespace fs = std::filesystem;

namespace {

// Runs whole levels headless, as CI does: the game's own executable with a
// scenario script and, where the script says so, the built-in player.
class LevelScenario : public testing_support::ScenarioFixture {
protected:
    LevelScenario() : ScenarioFixture("level") {}

    // Exit code; the game's output is kept in `out`.
    int play(const std::string& scriptName, bool autoplay, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"--scene", "GamePlay"};
        args.insert(args.end(), extra.begin(), extra.end());
        if (!scriptName.empty()) args.insert(args.end(), {"--script", scenarioFile(scriptName)});
        if (autoplay) args.push_back("--autoplay");
        return playHeadless(std::move(args));
    }
};

TEST_F(LevelScenario, AutoplayPlaysAFreeModeLevelToSuccessAndStoresIt) {
    EXPECT_EQ(play("level_free_mode.script", true), 0) << tail();
    EXPECT_NE(out.find("autoplay: rest"), std::string::npos) << "the player lifted the machine to let the pain sink";
    // On disk, as the next start of the game will find it.
    engine::SqlitePrefs stored(settingsFile().string(), nullptr);
    EXPECT_EQ(stored.getInt("Levels"), 2);
    EXPECT_EQ(stored.getInt("Stars1"), 3);
    EXPECT_EQ(stored.getInt("Cash"), 3900) << "the wage is flushed with the success";
}

TEST_F(LevelScenario, ALevelEndedWithTheDesignLeftUncolouredEarnsFewerThanThreeStars) {
    EXPECT_EQ(play("level_left_uncoloured.script", true), 0) << tail();
    EXPECT_NE(out.find("Graded 2 stars: coloured "), std::string::npos) << tail();
}

TEST_F(LevelScenario, TheMachineIsTakenByItsBodyAndItsHintGoesAtTheFirstPress) {
    EXPECT_EQ(play("level_grab_machine.script", false), 0) << tail();
}

TEST_F(LevelScenario, InkingWithoutLiftingFailsTheLevel) { EXPECT_EQ(play("level_ink_without_lifting.script", false), 0) << tail(); }

// The same level on a 30, a 60 and a 120 Hz screen: the player who never
// lifts the machine fails at the same game time (the log's second column).
TEST_F(LevelScenario, InkingWithoutLiftingFailsAtTheSameGameTimeAtAnyRefreshRate) {
    std::vector<double> failedAt;
    for (const char* fps : {"30", "60", "120"}) {
        std::filesystem::remove_all(saveDir());
        std::filesystem::create_directories(saveDir());
        ASSERT_EQ(play("level_ink_without_lifting.script", false, {"--fps", fps}), 0) << fps << " frames/s: " << tail();
        const size_t line = out.find("\tLevel Fail\n");
        ASSERT_NE(line, std::string::npos) << tail();
        const size_t start = out.rfind('\t', line - 1);
        failedAt.push_back(std::stod(out.substr(start + 1, line - start - 1)));
    }
    EXPECT_NEAR(failedAt[0], failedAt[1], 1.0 / 30 + 0.02) << "30 against 60 frames/s";
    EXPECT_NEAR(failedAt[2], failedAt[1], 1.0 / 60 + 0.02) << "120 against 60 frames/s";
}

TEST_F(LevelScenario, PauseMidInkingCannotFailAndTheLevelGoesOnAfterwards) {
    EXPECT_EQ(play("level_pause_mid_inking.script", true), 0) << tail();
}

TEST_F(LevelScenario, ThePauseButtonAndTheBackKeyWorkWhilePainting) {
    EXPECT_EQ(play("level_pause_while_painting.script", true), 0) << tail();
}

TEST_F(LevelScenario, EachStepsToolsAndWordsLeaveWhenTheStepIsOver) { EXPECT_EQ(play("level_step_leftovers.script", true), 0) << tail(); }

TEST_F(LevelScenario, AutoplayBooksAnAppointmentAndPlaysAChallengeLevelToSuccess) {
    EXPECT_EQ(play("level_challenge_mode.script", true), 0) << tail();
}

TEST_F(LevelScenario, TheRegistersControlsBookAndCallTheCustomerIn) { EXPECT_EQ(play("challenge_register.script", false), 0) << tail(); }

// No script: the bot alone books, plays and ends the run with the level
// (--seconds only lets it run unpaced, and is far off).
TEST_F(LevelScenario, AHeadlessBotAloneEndsAChallengeLevelInSuccess) {
    EXPECT_EQ(play("", true, {"--state", "LevelMode=ChallengeMode", "--seconds", "900"}), 0) << tail();
    EXPECT_NE(out.find("autoplay: booking appointment 0"), std::string::npos) << tail();
    EXPECT_NE(out.find("autoplay: the level succeeded"), std::string::npos) << tail();
    EXPECT_EQ(out.find("autoplay: gave up"), std::string::npos) << tail();
}

// Alone and headless the bot ends the run; on a scene whose level can never
// end it gives up instead of running on (--seconds only lets it run unpaced).
TEST_F(LevelScenario, AHeadlessBotAloneGivesUpOnALevelThatCannotEnd) {
    play("", true, {"--scene", "Sandbox", "--seconds", "900"});
    EXPECT_NE(out.find("error: autoplay: gave up: the level has not ended after 600 s (wait for the level)"), std::string::npos) << tail();
    EXPECT_NE(out.find("600.017\tautoplay: finished"), std::string::npos) << tail();
}

}  // namespace
