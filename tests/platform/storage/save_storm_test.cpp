// Kills the real executable with SIGKILL at random moments while it flushes
// the store over and over, and checks after each kill that every flush it
// acknowledged is on disk and that the store opens clean.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/desktop/sqlite_prefs.h"
#include "platform/log/log.h"
#include "tests/support/run_game.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSteps = 150;  // flushes a run would make if left alone
constexpr int kKills = 40;

std::string keyOf(int run, int n) { return "Storm" + std::to_string(run) + "." + std::to_string(n); }

// A run of the game that sets Storm<run>.<n> = n and flushes, kSteps times.
struct StormRun {
    int run;
    fs::path saveDir;
    pid_t pid = 0;
    bool reaped = false;

    void start(const fs::path& work) {
        const fs::path script = work / ("run" + std::to_string(run) + ".script");
        {
            std::ofstream out(script);
            for (int n = 0; n < kSteps; ++n) out << "pref set " << keyOf(run, n) << " " << n << "\npref flush\n";
        }
        const std::string outFile = (work / ("run" + std::to_string(run) + ".out")).string();
        pid = testing_support::startGame({"--headless", "--script", script.string(), "--save-dir", saveDir.string()}, outFile,
                                         outFile + ".err");
        ASSERT_GT(pid, 0);
    }
    bool ended() {
        if (pid <= 0) return true;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != pid) return false;
        reaped = true;
        return true;
    }
    // True when the kill landed before the run ended by itself.
    bool killAndReap() {
        if (reaped || pid <= 0) return false;  // never kill(0): that is the whole process group
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // Flushes the run printed as durable before it died.
    int acknowledged(const fs::path& work) const {
        std::ifstream in(work / ("run" + std::to_string(run) + ".out"));
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.size() >= 23 && line.compare(line.size() - 23, 23, "stored settings flushed") == 0) ++n;
        return n;
    }
};

TEST(SaveStorm, EveryAcknowledgedFlushOutlivesKill9AndTheStoreOpensClean) {
    // A kill -9 leaves the kernel's page cache alone, so memory-backed files
    // test the same thing as a disk without waiting for a shared machine's fsyncs.
    std::error_code shm;
    const fs::path base =
        fs::is_directory("/dev/shm", shm) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path work = base / ("save-storm-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    // A run left alone acknowledges every flush.
    StormRun probe{-1, work / "probe"};
    probe.start(work);
    int status = 0;
    ::waitpid(probe.pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::readWhole(work / "run-1.out.err");
    ASSERT_EQ(probe.acknowledged(work), kSteps);

    std::map<fs::path, std::map<int, int>> acked;  // save folder -> run -> flushes it acknowledged
    int runs = 0, killed = 0, acknowledgedFlushes = 0, keysChecked = 0, lost = 0, keptAside = 0;
    for (int k = 0; k < kKills; ++k, ++runs) {
        // Each kill waits for a random number of acknowledged flushes, then a random
        // moment of the next ones. Every fifth goes to a new folder and comes early,
        // while the store is first made.
        const bool fresh = k % 5 == 4;
        StormRun r{k, fresh ? work / ("fresh" + std::to_string(k)) : work / "save"};
        const int after = fresh ? 0 : std::uniform_int_distribution<int>(0, kSteps - 1)(rng);
        const long delay = std::uniform_int_distribution<long>(0, fresh ? 40000 : 3000)(rng);
        r.start(work);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (r.acknowledged(work) < after && std::chrono::steady_clock::now() < giveUp && !r.ended())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        killed += r.killAndReap();
        const int a = r.acknowledged(work);
        acked[r.saveDir][k] = a;
        acknowledgedFlushes += a;

        // The store opens clean: nothing kept aside, no error, and no leftovers once it is open.
        fs::create_directories(r.saveDir);  // a run killed early may not have made it
        engine::Log log;
        engine::SqlitePrefs store((r.saveDir / "settings.sqlite").string(), &log);
        SCOPED_TRACE("kill " + std::to_string(k) + " " + std::to_string(delay) + " us after " + std::to_string(after) + " flushes, " +
                     std::to_string(a) + " acknowledged");
        for (auto& e : log.recent()) ADD_FAILURE() << e.text;
        keptAside += !store.keptAsidePath().empty();
        EXPECT_TRUE(store.keptAsidePath().empty());
        for (auto& f : fs::directory_iterator(r.saveDir)) {
            const std::string name = f.path().filename().string();
            // The open store's own write-ahead log and its index, and the run's lock, nothing else.
            EXPECT_TRUE(name == "settings.sqlite" || name == "settings.sqlite-wal" || name == "settings.sqlite-shm" ||
                        name == "studio.lock")
                << name;
        }
        // Every acknowledged flush is there; a run's keys are a prefix of what it wrote, at most
        // one flush past what it acknowledged (the one it made but was killed before saying so).
        for (auto& [run, count] : acked[r.saveDir]) {
            int present = 0;
            while (present < kSteps && store.hasKey(keyOf(run, present))) {
                EXPECT_EQ(store.getInt(keyOf(run, present)), present);
                ++present;
            }
            EXPECT_GE(present, count) << "run " << run << " lost acknowledged keys";
            lost += std::max(0, count - present);
            EXPECT_LE(present, count + 1) << "run " << run;
            acked[r.saveDir][run] = present;  // what later checks hold this run to
            keysChecked += present;
        }
        size_t expectedKeys = 0;
        for (auto& [run, count] : acked[r.saveDir]) expectedKeys += size_t(count);
        size_t stormKeys = 0;
        for (auto& [key, value] : store.all()) stormKeys += key.rfind("Storm", 0) == 0;
        EXPECT_EQ(stormKeys, expectedKeys) << "no key that no run wrote";
        if (::testing::Test::HasFailure()) {
            ++runs;
            break;
        }
    }
    // The figures CI quotes (tools/ci_checks.sh reads this line from the test log).
    std::printf(
        "save storm: %d runs of %d flushes, %d killed mid-run by kill -9, %d acknowledged flushes, %d key checks, %d lost, %d kept aside\n",
        runs, kSteps, killed, acknowledgedFlushes, keysChecked, lost, keptAside);
    EXPECT_GT(killed, kKills / 2) << "most kills land while the run flushes";
    std::error_code ec;
    fs::remove_all(work, ec);
}

}  // namespace
