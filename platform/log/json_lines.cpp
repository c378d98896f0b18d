/*
 * Appends lines to a file while keeping this run's lines in memory, and reads such a file back as
 * a list of its non-empty lines.
 */
#include "platform/log/json_lines.h"

#include <fstream>

#include "platform/log/log.h"

namespace engine {

void JsonLinesRecord::append(const std::string& line) {
    lines_.push_back(line);
    if (folder_.empty()) return;
    // The file is opened anew for each line, so a later line can still succeed after a failed one.
    std::ofstream out(file(), std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (!out && !failureTold_) {
        failureTold_ = true;
        log_.error(owner_ + ": cannot write " + file() + "; " + what_ + " are kept in memory only");
    }
}

std::vector<std::string> readJsonLines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

}  // namespace engine
