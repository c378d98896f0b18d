#pragma once

// Scenario tests run the game's own executable, headless, as CI does: each
// test in a folder of its own (with save/ for the settings and the ad and
// event records), gone afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_game.h"

namespace testing_support {

class ScenarioFixture : public ::testing::Test {
protected:
    // `prefix` starts the folder's name, so a left-over folder says whose it was.
    explicit ScenarioFixture(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              (prefix_ + "-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "save");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path saveDir() const { return dir / "save"; }
    std::filesystem::path settingsFile() const { return saveDir() / "settings.sqlite"; }

    // A script of tests/scenarios/ by its name; a path stays as it is.
    static std::string scenarioFile(const std::string& name) {
        return name.find('/') != std::string::npos ? name : std::string(TATTOO_SOURCE_DIR) + "/tests/scenarios/" + name;
    }

    // One run of the executable in the folder.
    GameRun run(std::vector<std::string> args) {
        GameRun r = runGame(std::move(args), dir);
        if (r.code == -1) ADD_FAILURE() << "cannot start " << TATTOO_BINARY;
        return r;
    }
    // A headless run with the folder's save/: its exit code; both streams are kept in `out`.
    int playHeadless(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--save-dir", saveDir().string()});
        GameRun r = run(std::move(args));
        out = r.out + r.err;
        return r.code;
    }
    // The tail of the output, for failure messages (an inking level logs a line every frame).
    std::string tail() const { return out.size() > 3000 ? out.substr(out.size() - 3000) : out; }

    std::filesystem::path dir;
    std::string out;

private:
    std::string prefix_;
};

}  // namespace testing_support
