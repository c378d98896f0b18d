/*
 * Writes a large file and an empty one into a folder named after the process id, then checks the
 * result code and the text readFile leaves in one reused string. That string holds old text before
 * the first success and before the first failure, so a call that did not replace it would show.
 */
#include "platform/core/read_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::FileRead;
using engine::readFile;

namespace {

TEST(ReadFile, ReadsWholeFilesHeadsAndSaysWhatFailed) {
    const fs::path dir = fs::temp_directory_path() / ("read-file-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string big(100000, 'x');
    big[99999] = 'y';
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // first read.
    std::ofstream(dir / "big.json", std::ios::binary) << big;
    std::ofstream(dir / "empty.json");

    std::string out = "left over";
    EXPECT_EQ(readFile((dir / "big.json").string(), out), FileRead::Ok);
    EXPECT_EQ(out, big);
    EXPECT_EQ(readFile((dir / "big.json").string(), out, 4096), FileRead::Ok);
    EXPECT_EQ(out, big.substr(0, 4096)) << "only the head";
    EXPECT_EQ(readFile((dir / "empty.json").string(), out), FileRead::Ok);
    EXPECT_EQ(out, "");
    // A file whose size the system gives as 0 is still read to its end.
    EXPECT_EQ(readFile("/proc/self/status", out), FileRead::Ok);
    EXPECT_NE(out.find("Name:"), std::string::npos);

    out = "left over";
    EXPECT_EQ(readFile((dir / "missing.json").string(), out), FileRead::CannotOpen);
    EXPECT_EQ(out, "");
    // On Linux a folder can be opened for reading and only the read itself fails.
    EXPECT_EQ(readFile(dir.string(), out), FileRead::CannotOpen) << "a folder is not a file";
    fs::remove_all(dir);
}

}  // namespace
