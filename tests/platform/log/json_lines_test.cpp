/*
 * Checks a record that keeps JSON lines in memory and also appends them to a file once it has a
 * folder. One test writes beside lines already in the file; the other uses a folder that does not
 * exist and counts the errors logged.
 */
#include "platform/log/json_lines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/log/log.h"

namespace fs = std::filesystem;
using engine::JsonLinesRecord;

namespace {

// Counts the errors among the entries recent() returns; each comparison adds 1 or 0.
int errorsIn(const engine::Log& log) {
    int n = 0;
    for (auto& e : log.recent()) n += e.level == engine::LogEntry::Level::Error;
    return n;
}

// The file a save folder keeps holds earlier runs too: a new record appends.
TEST(JsonLinesRecord, AppendsToWhatTheFolderAlreadyKeeps) {
    const fs::path dir = fs::temp_directory_path() / ("json-lines-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "events.jsonl") << "{\"name\":\"earlier\"}\n";
    engine::Log log;
    JsonLinesRecord record(log, "events.jsonl", "analytics", "events");
    EXPECT_EQ(record.file(), "") << "no folder, no file";
    // This line is kept in memory but does not reach the file later. Both sides end with three
    // lines, but the file has "earlier" where memory has this one.
    record.append("{\"name\":\"before the folder\"}");
    record.setFolder(dir.string());
    record.append("{\"name\":\"a\"}");
    record.append("{\"name\":\"b\"}");
    EXPECT_EQ(record.file(), (dir / "events.jsonl").string());
    EXPECT_EQ(engine::readJsonLines(record.file()), (std::vector<std::string>{"{\"name\":\"earlier\"}", "{\"name\":\"a\"}", "{\"name\":\"b\"}"}));
    EXPECT_EQ(record.lines().size(), 3u) << "this run's lines, the one before the folder included";
    EXPECT_EQ(errorsIn(log), 0);
    fs::remove_all(dir);
}

TEST(JsonLinesRecord, AFileThatCannotBeWrittenIsSaidOnceAndTheLinesStayInMemory) {
    engine::Log log;
    JsonLinesRecord record(log, "ad-requests.jsonl", "ads", "requests");
    record.setFolder("/nonexistent-folder/save");
    record.append("{}");
    record.append("{}");
    EXPECT_EQ(record.lines().size(), 2u);
    // Two appends fail to reach the file, but one error is logged.
    ASSERT_EQ(errorsIn(log), 1);
    EXPECT_EQ(log.recent().back().text, "ads: cannot write /nonexistent-folder/save/ad-requests.jsonl; requests are kept in memory only");
    EXPECT_TRUE(engine::readJsonLines(record.file()).empty());
}

}  // namespace
