/*
 * Checks the game's shared static state by member name, in two ways. One test writes a script of
 * expectations and runs the game on it in a new process, where no other test can have changed a
 * value. The other registers the members in this process and sets them through the registry, which
 * takes and parses text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/game_registry.h"
#include "platform/script/state_registry.h"
#include "platform/core/registry.h"
#include "state/constants.h"
#include "tests/support/run_game.h"

namespace {

// The shared state as a scenario script reaches it: every member by name,
// holding its value as a new process starts (checked in a fresh run of the
// game, since tests in this process may have changed some of them).
TEST(SharedState, EveryMemberStartsAtItsValueInANewProcess) {
    // Name and expected value, both as text, because a script compares text: numbers and booleans
    // appear as "3" or "false".
    const std::pair<const char*, const char*> members[] = {
        {"Gold", "Gold"}, {"Diamond", "Diamond"}, {"Cash", "Cash"}, {"Gem", "Gem"}, {"Points", "Points"}, {"Ammo", "Ammo"},
        {"Ammo0", "Ammo0"}, {"Ammo1", "Ammo1"}, {"MaxAmmo0", "MaxAmmo0"}, {"MaxAmmo1", "MaxAmmo1"}, {"Damage0", "Damage0"},
        {"Damage1", "Damage1"}, {"Force0", "Force0"}, {"Force1", "Force1"}, {"Range0", "Range0"}, {"Range1", "Range1"},
        {"BulletsToReload0", "BulletsToReload0"}, {"BulletsToReload1", "BulletsToReload1"}, {"BulletsPerClip0", "BulletsPerClip0"},
        {"BulletsPerClip1", "BulletsPerClip1"}, {"WeaponOwned0", "WeaponOwned0"}, {"WeaponOwned1", "WeaponOwned1"},
        {"WeaponOwned2", "WeaponOwned2"}, {"LevelMode", "ChallengeMode"}, {"parkingsCount", "0"}, {"deadCount", "0"},
        {"customerCount", "0"}, {"servedCustomersCount", "0"}, {"orderType", "0"}, {"starCount", "3"}, {"VehicleNumber", "0"},
        {"WeaponNumber", "0"}, {"LevelNumber", "1"}, {"randomNumber0", "0"}, {"randomNumber1", "0"}, {"randomNumber2", "0"},
        {"PlayerPrefsLevelsUnLocked", "Levels"}, {"RateUsPref", "RateUs"}, {"LevelCompleteCounter", "0"},
        {"isLevelFailed", "false"}, {"isLevelFailedTime", "false"}, {"isLevelFailedHealth", "false"},
        {"isLevelCompleted", "false"}, {"isLevelPaused", "false"}, {"isLevelRevivePanel", "false"}, {"isTutorailShowing", "false"},
    };
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("shared-state-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the stream, so the script is completely on disk before the game
        // opens it. A line reads: expect state LevelMode "ChallengeMode".
        std::ofstream script(dir / "state.script");
        for (auto& [name, value] : members) script << "expect state " << name << " \"" << value << "\"\n";
    }
    auto run = testing_support::runGame(
        {"--headless", "--script", (dir / "state.script").string(), "--save-dir", (dir / "save").string()}, dir);
    // The output is already held in run, so the folder can go before the check, and a failure
    // leaves no files behind.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(run.code, 0) << run.out << run.err;
}

TEST(SharedState, ScriptsSetTheLiveMembers) {
    engine::StateRegistry state;
    Constants::registerState(state);
    // These are static members that other tests share, so their values are saved here and put back
    // at the end.
    const std::string mode = Constants::LevelMode;
    const int32_t level = Constants::LevelNumber;
    state.find("LevelMode")->set("FreeMode");
    state.find("LevelNumber")->set("12");
    EXPECT_EQ(Constants::LevelMode, "FreeMode");
    EXPECT_EQ(Constants::LevelNumber, 12);
    // A boolean member refuses text it cannot parse by throwing, rather than taking it as false.
    EXPECT_THROW(state.find("isLevelPaused")->set("yes"), std::invalid_argument);
    Constants::LevelMode = mode;
    Constants::LevelNumber = level;
}

}  // namespace
