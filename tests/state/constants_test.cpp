#include "state/constants.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/game_registry.h"
#include "platform/core/registry.h"
#include "platform/script/state_registry.h"
#include "tests/support/run_game.h"

namespace {

// A start value as the scripts' registry prints it.
std::string startText(const char* text) { return text; }
std::string startText(int32_t number) { return std::to_string(number); }
std::string startText(bool flag) { return flag ? "true" : "false"; }

// The shared state as a scenario script reaches it: every member by name,
// holding its value as a new process starts (checked in a fresh run of the
// game, since tests in this process may have changed some of them).
TEST(SharedState, EveryMemberStartsAtItsValueInANewProcess) {
    const std::pair<std::string, std::string> members[] = {
#define TATTOO_CONSTANT_AT_START(type, name, initial) {#name, startText(initial)},
        TATTOO_CONSTANTS(TATTOO_CONSTANT_AT_START)
#undef TATTOO_CONSTANT_AT_START
    };
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("shared-state-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream script(dir / "state.script");
        for (auto& [name, value] : members) script << "expect state " << name << " \"" << value << "\"\n";
    }
    auto run =
        testing_support::runGame({"--headless", "--script", (dir / "state.script").string(), "--save-dir", (dir / "save").string()}, dir);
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
