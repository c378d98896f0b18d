#pragma once

// Questions tests ask of the log's recent lines.

#include <string>

#include "platform/log/log.h"

namespace testing_support {

// Lines that read exactly `text`.
inline int logCount(const engine::Log& log, const std::string& text) {
    int n = 0;
    for (const engine::LogEntry& entry : log.recent()) n += entry.text == text;
    return n;
}

// Lines, of either level, with `part` anywhere in them.
inline int linesContaining(const engine::Log& log, const std::string& part) {
    int n = 0;
    for (const engine::LogEntry& entry : log.recent()) n += entry.text.find(part) != std::string::npos;
    return n;
}

// Error lines with `part` in them; every error line for an empty part.
inline int errorCount(const engine::Log& log, const std::string& part = "") {
    int n = 0;
    for (const engine::LogEntry& entry : log.recent())
        n += entry.level == engine::LogEntry::Level::Error && entry.text.find(part) != std::string::npos;
    return n;
}

}  // namespace testing_support
