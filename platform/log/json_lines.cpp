/*
 * Keeps a run's lines in memory while appending them to a size-limited file, and reads such files
 * back.
 */
#include "platform/log/json_lines.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/append_line.h"
#include "platform/log/log.h"

namespace engine {

void JsonLinesRecord::append(const std::string& line) {
    lines_.push_back(line);
    if (folder_.empty()) return;
    const std::string path = file();
    struct stat st {};
    // Checked before the write, so the last line may carry a file past kRotateBytes.
    if (::stat(path.c_str(), &st) == 0 && st.st_size >= kRotateBytes) std::rename(path.c_str(), (path + ".1").c_str());
    std::string why;
    // Memory already has the line; later lines still try the file.
    if (!appendWholeLine(path, line, false, why) && !failureTold_) {
        failureTold_ = true;
        log_.error(owner_ + ": cannot write " + path + "; " + what_ + " are kept in memory only");
    }
}

std::vector<std::string> readJsonLines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path, std::ios::binary);
    // Valid JSON such as 42 or [1] fails the brace test.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && nlohmann::json::accept(line) && line.front() == '{') out.push_back(line);
    return out;
}

}  // namespace engine
