#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Seconds as the log's clocks show them, with 3 decimals ("12.500"), so a message that names a time
// reads the same as the log's clock columns.
std::string secondsText(double seconds);

struct LogEntry {
    enum class Level { Info, Error };
    Level level = Level::Info;
    double realTime = 0;
    double gameTime = 0;
    std::string text;
    uint64_t serial = 0;  // position in the run's log, from 0
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogEntry& entry) = 0;
    // Hands on what write() buffered, now.
    virtual void flush() {}
    // The end of a frame: a sink may hand on what it buffered, or wait a little longer.
    virtual void frameEnded() { flush(); }
};

// The game log. Every entry keeps the text exactly as given; engine problems
// (bad scene data, failed operations) are entries of level Error.
class Log {
public:
    using Clock = std::function<void(double& real, double& game)>;

    void setClock(Clock clock) { clock_ = std::move(clock); }
    void write(std::string text) { add(LogEntry::Level::Info, std::move(text)); }
    void error(std::string text) { add(LogEntry::Level::Error, std::move(text)); }
    void addSink(std::shared_ptr<LogSink> sink) { sinks_.push_back(std::move(sink)); }
    void removeSink(const std::shared_ptr<LogSink>& sink);
    void flush();       // every sink hands on what it buffered
    void frameEnded();  // the engine's frame is over

    // The most recent entries (a bounded window), oldest first.
    const std::deque<LogEntry>& recent() const { return recent_; }
    uint64_t count() const { return next_; }
    void setRecentLimit(size_t limit) { limit_ = limit; }

    // "real<TAB>game<TAB>text", clocks as secondsText writes them.
    static std::string format(const LogEntry& e);

private:
    void add(LogEntry::Level level, std::string text);
    Clock clock_;
    std::vector<std::shared_ptr<LogSink>> sinks_;
    std::deque<LogEntry> recent_;
    size_t limit_ = 200000;
    uint64_t next_ = 0;
};

// Writes info entries to a stream (stdout in headless runs) and errors to another.
// Info lines wait in the stream's buffer and go out at the end of a frame once
// kFlushEvery has passed since the last time, and on flush(): a headless level
// writes thousands of lines in a few hundredths of a second, and a system call
// for each cost a seventh of the run. A reader watching a game played in real
// time sees each line within a frame or two. An error line is written at once,
// after the info lines before it, so the two streams keep their order on a
// shared terminal.
class StreamLogSink : public LogSink {
public:
    static constexpr std::chrono::milliseconds kFlushEvery{20};

    StreamLogSink(std::FILE* info, std::FILE* errors) : info_(info), errors_(errors) {}
    ~StreamLogSink() override { flush(); }
    void write(const LogEntry& e) override;
    void flush() override;
    void frameEnded() override;

private:
    std::FILE* info_;
    std::FILE* errors_;
    bool pending_ = false;  // info lines written since the last flush
    std::chrono::steady_clock::time_point flushedAt_ = std::chrono::steady_clock::now();
};

// Appends every line to a file, flushed at once. A line that would take the
// file past maxBytes first moves it aside to path + ".1" (replacing the one
// there) and starts the file afresh, so the log and the one before it take at
// most twice maxBytes: a long session (a browser keeps its files in memory)
// cannot grow it without end. A line is never split; maxBytes 0 is no limit.
class FileLogSink : public LogSink {
public:
    explicit FileLogSink(const std::string& path, std::size_t maxBytes = 0);
    ~FileLogSink() override;
    bool ok() const { return file_ != nullptr; }
    void write(const LogEntry& e) override;

private:
    void rotate();
    std::string path_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;  // in the file now
    std::FILE* file_ = nullptr;
};

}  // namespace engine
