#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string textOf(const std::string& line) { return line.substr(line.rfind('\t') + 1); }

struct LogFolder : ::testing::Test {
    const fs::path dir = fs::temp_directory_path() / ("file-log-" + std::to_string(::getpid()));
    const fs::path file = dir / "log.txt", older = dir / "log.txt.1";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

// A long session keeps the newest lines whole in log.txt and the ones just
// before them in log.txt.1, never more than the limit in either.
TEST_F(LogFolder, AFullLogMovesAsideAndTheNewestLinesStayWhole) {
    constexpr std::size_t kLimit = 300;
    engine::Log log;
    log.addSink(std::make_shared<engine::FileLogSink>(file.string(), kLimit));
    for (int i = 0; i < 100; ++i) log.write("+++ needle step " + std::to_string(i));
    log.error("the ink ran dry");

    EXPECT_LE(fs::file_size(file), kLimit);
    EXPECT_LE(fs::file_size(older), kLimit);
    std::vector<std::string> kept = linesOf(older);
    for (const std::string& line : linesOf(file)) kept.push_back(line);
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(textOf(kept.back()), "error: the ink ran dry");
    // What is kept runs on without a gap up to the last line, each line as written.
    const int first = 101 - int(kept.size());
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) EXPECT_EQ(textOf(kept[i]), "+++ needle step " + std::to_string(first + int(i)));
    EXPECT_GE(kept.size() * 30, kLimit) << "the two files keep at least one full file's worth";
}

// The file a save folder keeps from earlier runs counts towards the limit;
// no limit appends for ever; a line longer than the limit is written whole.
TEST_F(LogFolder, EarlierRunsCountAndNoLineIsCut) {
    std::ofstream(file) << std::string(90, 'x') << "\n";
    {
        engine::Log log;
        log.addSink(std::make_shared<engine::FileLogSink>(file.string(), 100));
        log.write("a customer walks in");
    }
    ASSERT_EQ(linesOf(older).size(), 1u) << "the earlier run moved aside";
    EXPECT_EQ(linesOf(older)[0], std::string(90, 'x'));
    ASSERT_EQ(linesOf(file).size(), 1u);
    EXPECT_EQ(textOf(linesOf(file)[0]), "a customer walks in");
    {
        engine::Log log;
        log.addSink(std::make_shared<engine::FileLogSink>(file.string(), 100));
        log.write(std::string(150, 'y'));
        log.write("she sits down");
    }
    ASSERT_EQ(linesOf(older).size(), 1u);
    EXPECT_EQ(textOf(linesOf(older)[0]), std::string(150, 'y'));
    EXPECT_EQ(textOf(linesOf(file).at(0)), "she sits down");
    fs::remove(older);
    {
        engine::Log log;
        log.addSink(std::make_shared<engine::FileLogSink>(file.string()));
        for (int i = 0; i < 50; ++i) log.write("the needle buzzes");
    }
    EXPECT_EQ(linesOf(file).size(), 51u);
    EXPECT_FALSE(fs::exists(older));
}

}  // namespace
