// kill -9 at random moments of the saves a player makes: a machine bought in
// the shop, Start over on the menu (both through the real executable), and a
// tattoo kept in the gallery (the gallery's own code in a child process: a
// level takes minutes of game time to reach its keep). After each kill the
// save folder is whole: the store opens clean and holds all of a save or
// none of it, and every kept picture is listed and reads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "platform/desktop/libpng_codec.h"
#include "platform/desktop/sqlite_prefs.h"
#include "platform/log/log.h"
#include "platform/storage/save_files.h"
#include "state/tattoo_gallery.h"
#include "tests/support/run_game.h"

namespace fs = std::filesystem;

namespace {

// The desktop's codec, as the game keeps its pictures.
const engine::LibpngCodec png{};

constexpr int kKillsEach = 25;

struct Storm {
    fs::path work;
    std::mt19937 rng{std::random_device{}()};
    int kills = 0, landed = 0;

    Storm() {
        std::error_code ec;
        // As the save storm: memory-backed files test what a kill -9 leaves without a disk's syncs.
        const fs::path base =
            fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
        work = base / ("kill-storm-" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work);
    }
    ~Storm() {
        std::error_code ec;
        fs::remove_all(work, ec);
    }
    long microseconds(long upTo) { return std::uniform_int_distribution<long>(0, upTo)(rng); }

    // Runs the script once to its end and says how long that took.
    long probe(const fs::path& script, const std::vector<std::string>& args) {
        const fs::path save = work / "probe";
        fs::remove_all(save);
        const auto t0 = std::chrono::steady_clock::now();
        testing_support::GameRun r = run(script, args, save);
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        return long(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
    }
    testing_support::GameRun run(const fs::path& script, std::vector<std::string> args, const fs::path& save) {
        args.insert(args.begin(), {"--headless", "--save-dir", save.string(), "--script", script.string()});
        return testing_support::runGame(args, work);
    }
    // A run killed `delay` microseconds after it started.
    void killAfter(const fs::path& script, std::vector<std::string> args, const fs::path& save, long delay) {
        args.insert(args.begin(), {"--headless", "--save-dir", save.string(), "--script", script.string()});
        pid_t pid = testing_support::startGame(args, work / "out.txt", work / "err.txt");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ++kills;
        landed += WIFSIGNALED(status);
    }
    // The store in `save` as the next start opens it: nothing kept aside, no error.
    std::map<std::string, int32_t> storeOf(const fs::path& save) {
        fs::create_directories(save);
        engine::Log log;
        engine::SqlitePrefs store((save / "settings.sqlite").string(), &log);
        for (auto& e : log.recent()) ADD_FAILURE() << e.text;
        EXPECT_TRUE(store.keptAsidePath().empty());
        return store.all();
    }
    fs::path script(const std::string& name, const std::string& text) {
        const fs::path p = work / name;
        std::ofstream(p) << text;
        return p;
    }
};

int32_t valueOr(const std::map<std::string, int32_t>& m, const std::string& key, int32_t fallback) {
    auto it = m.find(key);
    return it == m.end() ? fallback : it->second;
}

double cpuSecondsOfChildren() {
    struct rusage u {};
    ::getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

TEST(KillStorm, AShopPurchaseStartOverAndAGalleryKeepAreAllOrNothing) {
    Storm storm;
    const double cpuBefore = cpuSecondsOfChildren();
    const auto t0 = std::chrono::steady_clock::now();

    // The shop: machine 1 (20000) bought with 25000 cash: both keys or neither.
    const fs::path shop = storm.script("shop.script",
                                       "network off\npref set Cash 25000\npref flush\nframes 2\nclick Canvas/NextMachine\nframes 2\n"
                                       "call Shop WeaponManager.BuyPressed\nframes 1\nexpect pref WeaponOwned1 1\nwait 1\n");
    const long shopTime = storm.probe(shop, {"--scene", "WeaponShop"});
    for (int k = 0; k < kKillsEach && !::testing::Test::HasFailure(); ++k) {
        const fs::path save = storm.work / ("shop" + std::to_string(k));
        const long delay = storm.microseconds(shopTime);
        SCOPED_TRACE("shop, killed " + std::to_string(delay) + " us in");
        storm.killAfter(shop, {"--scene", "WeaponShop"}, save, delay);
        const auto store = storm.storeOf(save);
        const int32_t cash = valueOr(store, "Cash", -1), owned = valueOr(store, "WeaponOwned1", 0);
        EXPECT_TRUE((cash == 25000 && owned == 0) || (cash == 5000 && owned == 1) || (cash == -1 && owned == 0))
            << "cash " << cash << ", machine 1 owned " << owned;
    }

    // Start over: every progress key goes together, or none does.
    const fs::path reset = storm.script(
        "reset.script",
        "network off\npref set Levels 3\npref set Cash 12000\npref set TermsShown 1\npref flush\nframes 2\n"
        "click Canvas/Settings/ResetProgress\nframes 2\nclick Canvas/ResetPanel/Card/Erase\nframes 2\nexpect pref Levels none\nwait 1\n");
    const long resetTime = storm.probe(reset, {"--scene", "MainMenu"});
    for (int k = 0; k < kKillsEach && !::testing::Test::HasFailure(); ++k) {
        const fs::path save = storm.work / ("reset" + std::to_string(k));
        const long delay = storm.microseconds(resetTime);
        SCOPED_TRACE("Start over, killed " + std::to_string(delay) + " us in");
        storm.killAfter(reset, {"--scene", "MainMenu"}, save, delay);
        const auto store = storm.storeOf(save);
        const int present = int(store.count("Levels") + store.count("Cash") + store.count("TermsShown"));
        EXPECT_TRUE(present == 0 || present == 3) << present << " of the 3 progress keys";
        if (present == 3) {
            EXPECT_EQ(valueOr(store, "Cash", 0), 12000);
        }
    }

    // The gallery: a child keeps tattoos one after another and says so after
    // each; every kept one is there after the kill, at most one more, each once.
    const fs::path gallery = storm.work / "gallery-save";
    int acknowledgedInAll = 0;
    for (int k = 0; k < kKillsEach && !::testing::Test::HasFailure(); ++k) {
        const fs::path said = storm.work / "kept.txt";
        fs::remove(said);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            engine::FolderSaveFiles files(gallery.string());
            engine::Log log;
            engine::image::PngImage p;
            p.width = 120;
            p.height = 90;
            p.rgba.assign(size_t(p.width) * size_t(p.height) * 4, uint8_t(k * 20));
            for (int n = 0; n < 1000; ++n) {
                TattooGallery g(files, log, png);
                if (n % 7 == 6) g.load();  // a visit folds the changes into the index now and then
                KeptTattoo t;
                t.level = n % 12 + 1;
                t.savedAt = 1766448000 + n;
                std::string why;
                if (!g.keep(p, t, why)) ::_exit(3);
                std::ofstream(said, std::ios::app) << "kept\n";
            }
            ::_exit(0);
        }
        const long delay = storm.microseconds(60000);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ++storm.kills;
        storm.landed += WIFSIGNALED(status);
        SCOPED_TRACE("gallery, killed " + std::to_string(delay) + " us in");
        std::ifstream in(said);
        int acknowledged = 0;
        for (std::string line; std::getline(in, line);) acknowledged += line == "kept";
        acknowledgedInAll += acknowledged;

        engine::FolderSaveFiles files(gallery.string());
        engine::Log log;
        TattooGallery g(files, log, png);
        g.load();
        std::set<std::string> seen;
        for (const KeptTattoo& t : g.tattoos()) {
            EXPECT_TRUE(seen.insert(t.file).second) << t.file << " listed twice";
            std::vector<uint8_t> bytes;
            std::string why;
            engine::image::PngImage back;
            EXPECT_TRUE(g.readPicture(t, bytes, why) && png.decode(bytes.data(), bytes.size(), back, &why)) << t.file << ": " << why;
        }
        EXPECT_GE(int(g.tattoos().size()), acknowledgedInAll) << "a kept tattoo was lost";
        EXPECT_LE(int(g.tattoos().size()), acknowledgedInAll + 1);
        acknowledgedInAll = int(g.tattoos().size());
    }

    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The figures CI quotes (tools/ci_checks.sh reads this line from the test log).
    std::printf(
        "kill storm: %d kill -9s (shop purchase, Start over, gallery keep; %d mid-run), %d tattoos kept, %.1f s, %.1f s of CPU in the "
        "runs\n",
        storm.kills, storm.landed, acknowledgedInAll, wall, cpuSecondsOfChildren() - cpuBefore);
    EXPECT_GT(storm.landed, storm.kills / 2) << "most kills land while the run saves";
}

}  // namespace
