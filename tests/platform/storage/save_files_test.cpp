#include "platform/storage/save_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace fs = std::filesystem;

namespace {

struct SaveFilesTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("save-files-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::Log log;

    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }

    static std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }
};

// Writes are made durable on a thread of their own; whatever is asked next sees
// them in place, in the order they were written, and no temporary file stays.
TEST_F(SaveFilesTest, WritesAreInPlaceForWhatComesNext) {
    engine::FolderSaveFiles files(dir.string(), &log);
    std::string why;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(files.write("gallery/index.json", bytes("index " + std::to_string(i)), why)) << why;
        ASSERT_TRUE(files.write("gallery/picture-" + std::to_string(i) + ".png", bytes("picture"), why)) << why;
    }
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(files.read("gallery/index.json", out, why)) << why;
    EXPECT_EQ(std::string(out.begin(), out.end()), "index 19") << "the last write of a name wins";
    EXPECT_EQ(files.list("gallery").size(), 21u);
    ASSERT_TRUE(files.rename("gallery/picture-3.png", "gallery/kept.png", why)) << why;
    ASSERT_TRUE(files.write("gallery/last.png", bytes("last"), why)) << why;
    files.settle();
    for (const auto& entry : fs::directory_iterator(dir / "gallery"))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    EXPECT_TRUE(fs::exists(dir / "gallery" / "last.png"));
    EXPECT_TRUE(log.recent().empty());
}

// A write that cannot be put in place (a folder holds its name) is logged at
// the next call, leaves no temporary file, and the folder is untouched.
TEST_F(SaveFilesTest, AWriteThatFailsOnTheWayIsLogged) {
    fs::create_directories(dir / "gallery" / "taken.png");
    std::ofstream(dir / "gallery" / "taken.png" / "inside") << "kept";
    {
        engine::FolderSaveFiles files(dir.string(), &log);
        std::string why;
        EXPECT_TRUE(files.write("gallery/taken.png", bytes("picture"), why)) << why;
        EXPECT_EQ(files.list("gallery"), std::vector<std::string>{});
        ASSERT_EQ(log.recent().size(), 1u);
        EXPECT_EQ(log.recent().front().text.rfind("save files: cannot write " + (dir / "gallery" / "taken.png").string() + ": ", 0), 0u)
            << log.recent().front().text;
        // One left on its way when the files go is logged then.
        EXPECT_TRUE(files.write("gallery/taken.png", bytes("again"), why)) << why;
    }
    EXPECT_EQ(log.recent().size(), 2u);
    EXPECT_TRUE(fs::exists(dir / "gallery" / "taken.png" / "inside"));
    for (const auto& entry : fs::directory_iterator(dir / "gallery")) EXPECT_EQ(entry.path().filename(), "taken.png");
}

}  // namespace
