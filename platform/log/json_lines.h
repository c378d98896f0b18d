#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

class Log;

// A record kept as JSON lines (one JSON object a line, appended): the ad
// network's ad-requests.jsonl and the analytics client's events.jsonl. The
// lines of this run are kept in memory too; with no folder, or when the file
// cannot be written (said once in the log), they are kept in memory only.
//
// Each line goes in whole or not at all (platform/core/append_line.h). A file
// that has reached kRotateBytes becomes FILE.1 (the older one is dropped) and
// a new FILE is started, so the record never takes more than about twice that.
class JsonLinesRecord {
public:
    static constexpr long long kRotateBytes = 1 << 20;

    // `fileName` within the folder; `owner` and `what` word the write failure:
    // "ads: cannot write FILE; requests are kept in memory only".
    JsonLinesRecord(Log& log, std::string fileName, std::string owner, std::string what)
        : log_(log), fileName_(std::move(fileName)), owner_(std::move(owner)), what_(std::move(what)) {}

    void setFolder(const std::string& folder) { folder_ = folder; }
    // The file's path; empty without a folder.
    std::string file() const { return folder_.empty() ? std::string() : folder_ + "/" + fileName_; }
    void append(const std::string& line);
    // Every line appended in this run, in order.
    const std::vector<std::string>& lines() const { return lines_; }

private:
    Log& log_;
    std::string fileName_, owner_, what_;
    std::string folder_;
    bool failureTold_ = false;
    std::vector<std::string> lines_;
};

// The lines of a JSON-lines file that are JSON objects (none when it cannot
// be read): a line cut short by a full disk is passed over.
std::vector<std::string> readJsonLines(const std::string& path);

}  // namespace engine
