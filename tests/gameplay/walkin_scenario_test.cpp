#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_game.h"

namespace {

// The whole GamePlay scene, as the game ships it: a free-mode customer walks
// in and presents a body part at 47 s; the script checks the chain's log in order.
TEST(WalkInScenario, FreeModeCustomerReachesTheBodyPartAt47Seconds) {
    const std::filesystem::path save = std::filesystem::temp_directory_path() / ("walkin-" + std::to_string(::getpid()));
    std::filesystem::create_directories(save);
    auto run = testing_support::runGame({"--headless", "--scene", "GamePlay", "--script",
                                         TATTOO_SOURCE_DIR "/tests/scenarios/walkin.script", "--save-dir", (save / "store").string()},
                                        save);
    std::filesystem::remove_all(save);
    const std::string out = run.out + run.err;
    EXPECT_EQ(run.code, 0) << out;
    EXPECT_NE(out.find("33.000\t33.000\tConversation Ended\n"), std::string::npos) << out;
}

}  // namespace
