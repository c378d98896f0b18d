/*
 * Gives each message a level, a serial number and two clock readings, then hands it to the sinks
 * and keeps it in a bounded window. Both sinks share one text format but differ in flushing: the
 * stream sink holds info lines back until a flush is due, while the file sink flushes after each
 * line and moves a full file aside.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace engine {

void Log::removeSink(const std::shared_ptr<LogSink>& sink) { sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end()); }

void Log::add(LogEntry::Level level, std::string text) {
    LogEntry e;
    e.level = level;
    e.text = std::move(text);
    e.serial = next_++;
    // Without a clock both times stay 0.
    if (clock_) clock_(e.realTime, e.gameTime);
    for (auto& s : sinks_) s->write(e);
    // Moved only after the sinks have read it, since the move takes the text away.
    recent_.push_back(std::move(e));
    while (recent_.size() > limit_) recent_.pop_front();
}

std::string secondsText(double seconds) {
    char text[320];  // room for the largest double: 309 digits, a sign, the point and 3 decimals
#if defined(__cpp_lib_to_chars)
    // What printf's "%.3f" writes, without its cost: every log line has two of these.
    auto [end, ec] = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 3);
    if (ec == std::errc()) return std::string(text, end);
#endif
    // The browser build's library has no such to_chars.
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

std::string Log::format(const LogEntry& e) {
    // An error at 1.5 s real and 1 s game time starts "1.500", tab, "1.000", tab, "error: ".
    return secondsText(e.realTime) + '\t' + secondsText(e.gameTime) + '\t' + (e.level == LogEntry::Level::Error ? "error: " : "") + e.text;
}

void Log::flush() {
    for (auto& s : sinks_) s->flush();
}

void Log::frameEnded() {
    for (auto& s : sinks_) s->frameEnded();
}

void StreamLogSink::write(const LogEntry& e) {
    const bool error = e.level == LogEntry::Level::Error;
    std::FILE* out = error ? errors_ : info_;
    if (!out) return;
    std::string line = Log::format(e);
    line += '\n';
    // When both levels share one stream, its single buffer already keeps the order.
    if (error && info_ != out) flush();
    std::fwrite(line.data(), 1, line.size(), out);
    if (error)
        std::fflush(out);
    else
        pending_ = true;
}

void StreamLogSink::flush() {
    if (info_) std::fflush(info_);
    pending_ = false;
    flushedAt_ = std::chrono::steady_clock::now();
}

void StreamLogSink::frameEnded() {
    // The wait counts from the last flush, whatever caused it.
    if (pending_ && std::chrono::steady_clock::now() - flushedAt_ >= kFlushEvery) flush();
}

FileLogSink::FileLogSink(const std::string& path, std::size_t maxBytes) : path_(path), maxBytes_(maxBytes) {
    file_ = std::fopen(path.c_str(), "a");
    // Text left by an earlier run counts towards the limit.
    if (file_ && std::fseek(file_, 0, SEEK_END) == 0)
        if (long at = std::ftell(file_); at > 0) bytes_ = std::size_t(at);
}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::rotate() {
    std::fclose(file_);
    const std::string older = path_ + ".1";
    std::remove(older.c_str());
    std::rename(path_.c_str(), older.c_str());
    // If this fails, file_ is null and later writes return at once.
    file_ = std::fopen(path_.c_str(), "w");
    bytes_ = 0;
}

void FileLogSink::write(const LogEntry& e) {
    if (!file_) return;
    std::string line = Log::format(e) + '\n';
    // With a limit of 100 and 90 bytes in the file, a 20-byte line rotates first. An empty file
    // never rotates, so a line longer than the limit is written whole.
    if (maxBytes_ && bytes_ > 0 && bytes_ + line.size() > maxBytes_) {
        rotate();
        if (!file_) return;
    }
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
    bytes_ += line.size();
}

}  // namespace engine
