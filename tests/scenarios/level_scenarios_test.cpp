#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

// Runs whole levels headless, as CI does: the game's own executable with a
// scenario script and, where the script says so, the built-in player.
class LevelScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("level-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Exit code; the game's output is kept in `out`.
    int play(const std::string& scriptName, bool autoplay) {
        std::vector<std::string> args = {TATTOO_BINARY, "--headless", "--scene", "GamePlay", "--save-dir", (dir / "save").string()};
        if (!scriptName.empty()) {
            args.push_back("--script");
            args.push_back(std::string(TATTOO_SOURCE_DIR) + "/tests/scenarios/" + scriptName);
        }
        if (autoplay) args.push_back("--autoplay");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        fs::path outFile = dir / "out.txt";
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&io, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&io, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, TATTOO_BINARY, &io, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&io);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << TATTOO_BINARY;
            return -1;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(outFile);
        std::stringstream ss;
        ss << in.rdbuf();
        out = ss.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // The tail of the output, for failure messages (the inking logs a line every frame).
    std::string tail() const { return out.size() > 3000 ? out.substr(out.size() - 3000) : out; }

    fs::path dir;
    std::string out;
};

TEST_F(LevelScenario, AutoplayPlaysAFreeModeLevelToSuccessAndStoresIt) {
    EXPECT_EQ(play("level_free_mode.script", true), 0) << tail();
    EXPECT_NE(out.find("autoplay: rest"), std::string::npos) << "the player lifted the machine to let the pain sink";
}

TEST_F(LevelScenario, InkingWithoutLiftingFailsTheLevel) { EXPECT_EQ(play("level_ink_without_lifting.script", false), 0) << tail(); }

TEST_F(LevelScenario, PauseMidInkingCannotFailAndTheLevelGoesOnAfterwards) {
    EXPECT_EQ(play("level_pause_mid_inking.script", true), 0) << tail();
}

}  // namespace
