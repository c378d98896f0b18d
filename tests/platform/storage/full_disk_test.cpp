// The game on a save folder that is nearly full, or read-only: a small tmpfs
// of its own. Where mounts are not allowed the test skips; the store's own
// test covers the same faults through a faulty file system
// (tests/support/faulty_sqlite_vfs.h).
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/support/scenario_fixture.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a 2 MB disk of its own, mounted inside the test folder. Only the save folder
// lives on it; the script is written outside, so a full or read-only disk affects the game's saves
// and not the test's own files.
class FullDiskTest : public testing_support::ScenarioFixture {
protected:
    FullDiskTest() : ScenarioFixture("full-disk") {}

    void SetUp() override {
        ScenarioFixture::SetUp();
        mountPoint = dir / "disk";
        fs::create_directories(mountPoint);
        // GTEST_SKIP returns from SetUp here, leaving mounted false so that TearDown does not
        // unmount a disk that was never there.
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=2m,mode=0755") != 0)
            GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno) << ")";
        mounted = true;
    }
    void TearDown() override {
        // The disk has to go before the base class tears down. MNT_DETACH lets the unmount succeed
        // even if something still holds a file open.
        if (mounted) ::umount2(mountPoint.c_str(), MNT_DETACH);
        ScenarioFixture::TearDown();
    }

    fs::path save() const { return mountPoint / "save"; }
    int play(const std::string& scriptText) {
        const fs::path script = dir / "run.script";
        std::ofstream(script) << scriptText;
        const testing_support::GameRun r = run({"--headless", "--save-dir", save().string(), "--script", script.string()});
        out = r.out + r.err;
        return r.code;
    }
    // Leaves about `keepBytes` free on the disk.
    void fill(long keepBytes) {
        struct statvfs st {};
        ASSERT_EQ(::statvfs(mountPoint.c_str(), &st), 0);
        const long free = long(st.f_bavail) * long(st.f_frsize);
        std::ofstream filler(mountPoint / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        // Writes whole 1 KB blocks, so slightly more than keepBytes may stay free: with 100000
        // bytes free and 16384 to keep, 81 blocks go in and 17056 bytes remain. A failed write
        // also ends the loop.
        for (long n = 0; n + long(block.size()) <= free - keepBytes && filler; n += long(block.size())) filler << block;
    }
    std::vector<std::string> keptAside() const {
        std::vector<std::string> names;
        // A name containing .damaged- marks a store that was set aside.
        for (auto& e : fs::directory_iterator(save()))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path mountPoint;
    bool mounted = false;
};

constexpr const char* kProgress = "pref set Cash 500\npref set Levels 7\npref flush\n";
constexpr const char* kProgressIsThere = "expect pref Cash 500\nexpect pref Levels 7\nwait 0.5\n";

TEST_F(FullDiskTest, ANearlyFullDiskKeepsTheProgress) {
    for (long keep : {0L, 16L * 1024, 28L * 1024}) {
        SCOPED_TRACE("free bytes " + std::to_string(keep));
        // Each round starts from an empty disk, since the progress must be saved before the space
        // is taken away.
        fs::remove_all(save());
        fs::remove(mountPoint / "filler");
        ASSERT_EQ(play(kProgress), 0) << tail();
        fill(keep);
        // Saving may fail here; reading may not, and nothing is kept aside or emptied.
        EXPECT_EQ(play(std::string(kProgressIsThere) + "pref set Cash 400\npref flush\n"), 0) << tail();
        EXPECT_TRUE(keptAside().empty()) << tail();
        fs::remove(mountPoint / "filler");
        // Only Levels is checked, because Cash may be 500 or 400 depending on whether the save on
        // the full disk went through.
        EXPECT_EQ(play("expect pref Levels 7\n"), 0) << tail();
        EXPECT_TRUE(keptAside().empty());
    }
}

TEST_F(FullDiskTest, AReadOnlySaveFolderIsReadAndLeftAlone) {
    ASSERT_EQ(play(kProgress), 0) << tail();
    ASSERT_EQ(::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    EXPECT_EQ(play(std::string(kProgressIsThere) + "pref set Cash 400\npref flush\n"), 0) << tail();
    ASSERT_EQ(::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT, "size=2m"), 0) << std::strerror(errno);
    // Cash must still be 500: the 400 set while the disk was read-only may not have reached it.
    EXPECT_EQ(play(kProgressIsThere), 0) << tail();
    EXPECT_TRUE(keptAside().empty());
}

}  // namespace
