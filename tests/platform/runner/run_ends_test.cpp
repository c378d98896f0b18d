// How a run of the real executable starts and ends around its save folder:
// one copy at a time, and a signal at any moment still ends in a flushed store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/desktop/sqlite_prefs.h"
#include "platform/log/log.h"
#include "tests/support/scenario_fixture.h"

namespace fs = std::filesystem;

namespace {

class RunEndsTest : public testing_support::ScenarioFixture {
protected:
    RunEndsTest() : ScenarioFixture("run-ends") {}

    fs::path script(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }
    // Starts a headless run on save/ and waits until its output (standard
    // output and error) shows `marker`.
    pid_t startAndWaitFor(std::vector<std::string> args, const fs::path& outFile, const std::string& marker) {
        args.insert(args.begin(), {"--headless", "--save-dir", saveDir().string()});
        pid_t pid = testing_support::startGame(args, outFile, outFile.string() + ".err");
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((testing_support::readWhole(outFile) + testing_support::readWhole(outFile.string() + ".err")).find(marker) ==
                   std::string::npos &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return pid;
    }
};

TEST_F(RunEndsTest, ASecondCopyOnTheSameSaveFolderSaysSoAndChangesNothing) {
    ASSERT_EQ(playHeadless({"--script", script("cash.script", "pref set Cash 100\npref flush\n").string()}), 0) << tail();
    // A run without a script plays on until it is stopped.
    pid_t first = startAndWaitFor({}, dir / "first.out", "Ctrl-C quits");
    ASSERT_GT(first, 0);

    const int code = playHeadless({"--script", script("second.script", "pref set Cash 5\npref flush\n").string()});
    EXPECT_EQ(code, 3) << tail();
    EXPECT_NE(out.find("The studio is already open: another copy of the game is using the save folder " + saveDir().string()),
              std::string::npos)
        << tail();

    ::kill(first, SIGTERM);
    int status = 0;
    ::waitpid(first, &status, 0);
    engine::Log log;
    engine::SqlitePrefs store(settingsFile().string(), &log);
    EXPECT_EQ(store.getInt("Cash"), 100) << "the second copy wrote nothing";
    // The lock goes with the first copy: the next start plays.
    EXPECT_EQ(playHeadless({"--script", script("after.script", "expect pref Cash 100\n").string()}), 0) << tail();
}

// Signals keep coming while the run ends (its last flush is a large one):
// every run exits with 130 after flushing, none dies of the signal.
TEST_F(RunEndsTest, SignalsDuringTheLastFlushEndTheRunWith130) {
    std::string text = "pref set Ready 1\npref flush\n";
    for (int k = 0; k < 20000; ++k) text += "pref set Key" + std::to_string(k) + " " + std::to_string(k) + "\n";
    text += "wait 600\n";  // a run as fast as it goes: long enough for the signals
    const fs::path many = script("many.script", text);
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + (run % 2 ? " SIGINT" : " SIGTERM"));
        fs::remove_all(saveDir());
        fs::create_directories(saveDir());
        const fs::path outFile = dir / ("run" + std::to_string(run) + ".out");
        pid_t pid = startAndWaitFor({"--script", many.string()}, outFile, "stored settings flushed");
        ASSERT_GT(pid, 0);
        int status = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > giveUp) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                FAIL() << "the run did not end";
            }
            ::kill(pid, run % 2 ? SIGINT : SIGTERM);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        ASSERT_TRUE(WIFEXITED(status)) << "died of signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 130);
        engine::Log log;
        engine::SqlitePrefs store(settingsFile().string(), &log);
        EXPECT_EQ(store.getInt("Key19999", -1), 19999) << "the last flush is whole";
    }
}

}  // namespace
