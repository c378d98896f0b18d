#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/image/png.h"
#include "tests/support/png_decode.h"
#include "tests/support/run_game.h"

namespace fs = std::filesystem;

namespace {

// The game in a real window on a virtual display: it opens, plays the studio,
// and a screenshot from the window shows the scene (not an empty frame).
TEST(WindowRun, OpensAWindowUnderXvfbAndItsScreenshotShowsTheStudio) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path dir = fs::temp_directory_path() / ("window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "shot.script") << "state set LevelMode \"FreeMode\"\nwait 2\nscreenshot \"" << (dir / "window.png").string()
                                       << "\"\nexpect log \"Door Open\"\n";
    auto run =
        testing_support::runGame({"--scene", "GamePlay", "--script", (dir / "shot.script").string(), "--save-dir", (dir / "save").string()},
                                 dir, {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24"});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_TRUE(fs::exists(dir / "save" / "log.txt")) << "a windowed run keeps its log in the save folder";

    engine::image::PngImage shot;
    std::string why;
    ASSERT_TRUE(testing_support::readPng((dir / "window.png").string(), shot, &why)) << why;
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 720);
    // The studio's walls and floor: many different colours, not one clear colour.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < shot.rgba.size(); i += 4 * 97)
        colours.insert(uint32_t(shot.rgba[i]) << 16 | uint32_t(shot.rgba[i + 1]) << 8 | shot.rgba[i + 2]);
    EXPECT_GT(colours.size(), 50u);
    fs::remove_all(dir);
}

}  // namespace
