#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/image/png.h"
#include "tests/support/png_decode.h"
#include "tests/support/run_game.h"

namespace fs = std::filesystem;

namespace {

// In a window, a scene that cannot be opened is logged and the player keeps a
// working screen: the start-up screen whose main menu is missing offers to
// try again instead of a loading bar that never moves on.
TEST(StartUpWindow, AMissingMainMenuLeavesTheTryAgainPanel) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path dir = fs::temp_directory_path() / ("startup-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data" / "scenes");
    for (const char* folder : {"sprites", "sounds", "clips", "pages", "prefabs"})
        fs::create_directory_symlink(fs::path(TATTOO_SOURCE_DIR) / "data" / folder, dir / "data" / folder);
    fs::copy_file(fs::path(TATTOO_SOURCE_DIR) / "data" / "scenes" / "StartUp.json", dir / "data" / "scenes" / "StartUp.json");
    std::ofstream(dir / "data" / "scenes" / "build.json") << R"({"scenes": ["StartUp", "MainMenu"]})";
    // An answer is stored, so the 16 s wait starts at once.
    {
        std::ofstream(dir / "answer.script") << "pref set TermsShown 1\n";
        auto set = testing_support::runGame({"--headless", "--data", (dir / "data").string(), "--save-dir", (dir / "save").string(),
                                             "--scene", "StartUp", "--script", (dir / "answer.script").string()},
                                            dir);
        ASSERT_EQ(set.code, 0) << set.err;
    }
    // Offline: no app-open ad holds the clock at 13 s.
    auto run = testing_support::runGame({"--data", (dir / "data").string(), "--save-dir", (dir / "save").string(), "--seconds", "18",
                                         "--network", "off", "--screenshot", (dir / "shot.png").string()},
                                        dir, {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24"});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    const std::string log = testing_support::readWhole(dir / "save" / "log.txt");
    EXPECT_NE(log.find("scene load failed, the current scene stays: scenes/MainMenu.json: cannot open the file"), std::string::npos) << log;

    engine::image::PngImage shot;
    std::string why;
    ASSERT_TRUE(testing_support::readPng((dir / "shot.png").string(), shot, &why)) << why;
    ASSERT_EQ(shot.width, 1280);
    // The try-again card's light cream, left of its text, where the studio has only dark wood.
    const size_t at = (size_t(560) * size_t(shot.width) + 380) * 4;
    EXPECT_GT(shot.rgba[at], 230);
    EXPECT_GT(shot.rgba[at + 1], 220);
    EXPECT_GT(shot.rgba[at + 2], 200);
    fs::remove_all(dir);
}

}  // namespace
