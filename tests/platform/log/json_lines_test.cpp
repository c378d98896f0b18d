/*
 * Checks a record that appends text lines to a file in a folder and also keeps this run's lines in
 * memory. Two of the tests plant old contents in a real file under the temp folder, hand the
 * folder over with setFolder, append, and read the file back with readJsonLines; the other names a
 * folder that cannot be written. Error entries in the engine log tell whether writing failed.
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

// Each comparison adds 0 or 1, so the sum counts the error entries that recent() still holds.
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
    record.append("{\"name\":\"before the folder\"}");
    record.setFolder(dir.string());
    record.append("{\"name\":\"a\"}");
    record.append("{\"name\":\"b\"}");
    EXPECT_EQ(record.file(), (dir / "events.jsonl").string());
    // The line appended before setFolder stays out of the file: setting the folder does not write
    // earlier lines after the fact.
    EXPECT_EQ(engine::readJsonLines(record.file()),
              (std::vector<std::string>{"{\"name\":\"earlier\"}", "{\"name\":\"a\"}", "{\"name\":\"b\"}"}));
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
    ASSERT_EQ(errorsIn(log), 1);
    // back() needs the ASSERT above it, which proves the list is not empty.
    EXPECT_EQ(log.recent().back().text, "ads: cannot write /nonexistent-folder/save/ad-requests.jsonl; requests are kept in memory only");
    EXPECT_TRUE(engine::readJsonLines(record.file()).empty());
}

// A run on a full disk may leave half a line; the next run's lines start on
// lines of their own, the reader passes the half one over, and a file that
// reached its size goes aside as FILE.1 (one older file kept).
TEST(JsonLinesRecord, LinesStayWholeAndTheFileStaysBounded) {
    const fs::path dir = fs::temp_directory_path() / ("json-lines-whole-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The second record has no closing brace and no newline, so an append that just wrote at the
    // end would glue its line to the broken one.
    std::ofstream(dir / "events.jsonl") << "{\"name\":\"MainMenu\"}\n{\"name\":\"MainMenu\",\"parameters\"";
    engine::Log log;
    JsonLinesRecord record(log, "events.jsonl", "analytics", "events");
    record.setFolder(dir.string());
    record.append("{\"name\":\"a\"}");
    EXPECT_EQ(engine::readJsonLines(record.file()), (std::vector<std::string>{"{\"name\":\"MainMenu\"}", "{\"name\":\"a\"}"}));

    const std::string line = "{\"name\":\"" + std::string(1000, 'x') + "\"}";
    // A line is 9 + 1000 + 2 = 1011 characters, 1012 with its newline, so the loop appends
    // 2,530,000 bytes.
    for (int k = 0; k < 2500; ++k) record.append(line);
    EXPECT_LE(fs::file_size(record.file()), uintmax_t(JsonLinesRecord::kRotateBytes) + line.size() + 1);
    // file_size throws when the file is absent, so this line also proves that a rotation took
    // place.
    EXPECT_LE(fs::file_size(record.file() + ".1"), uintmax_t(JsonLinesRecord::kRotateBytes) + line.size() + 1);
    EXPECT_FALSE(fs::exists(record.file() + ".2"));
    EXPECT_EQ(engine::readJsonLines(record.file()).back(), line);
    EXPECT_EQ(errorsIn(log), 0);
    fs::remove_all(dir);
}

}  // namespace
