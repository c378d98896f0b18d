#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class Log;

// A moment (seconds since 1970) as file names carry it, in UTC: "20261223T193412Z". Kept-aside
// copies of damaged files and the gallery's pictures are named with it.
std::string utcStamp(std::int64_t secondsSince1970);

// The player's own files beside the store (the gallery's pictures and their
// index), named by paths relative to the save folder ("gallery/index.json").
// Every file access of the game goes through here, so a build that keeps the
// player's files elsewhere (a browser's storage) replaces this one class.
//
// Names are plain: letters, digits, '_', '-', '.' and '/' between parts, no
// "..", no leading '/'; anything else is refused with a reason.
class SaveFiles {
public:
    virtual ~SaveFiles() = default;

    // False when the run has no save folder: nothing can be kept.
    virtual bool available() const = 0;
    // The whole file; false and why when it is missing, unreadable or larger
    // than maxBytes (checked before anything is read).
    virtual bool read(std::string_view name, std::vector<std::uint8_t>& out, std::string& why,
                      std::size_t maxBytes = kMaxReadBytes) const = 0;
    // At most the last maxBytes of the file (all of a smaller one); false and why as read.
    virtual bool readTail(std::string_view name, std::size_t maxBytes, std::string& out, std::string& why) const = 0;
    // All or nothing: the bytes go to a temporary file that is made durable
    // and then renamed over the name, so a crash leaves the old file or the
    // new one, never a part. Folders are made as needed.
    virtual bool write(std::string_view name, std::span<const std::uint8_t> bytes, std::string& why) = 0;
    // As write, but never over a file that is there: false with `taken` set
    // when the name is in use (another copy of the game may have just made it).
    virtual bool writeNew(std::string_view name, std::span<const std::uint8_t> bytes, bool& taken, std::string& why) = 0;
    // Adds one line (a '\n' is added): the line goes whole or not at all, and
    // after a file whose last line was cut short it starts a line of its own.
    virtual bool appendLine(std::string_view name, std::string_view line, std::string& why) = 0;
    // True when the file is gone afterwards (also when it was never there).
    virtual bool remove(std::string_view name, std::string& why) = 0;
    // Moves a file to another name of the same folder tree (keeping a damaged file aside).
    virtual bool rename(std::string_view from, std::string_view to, std::string& why) = 0;
    // The names of the files in a folder ("gallery"), sorted, without the
    // folder; temporary files of unfinished writes are left out. Empty when
    // the folder does not exist.
    virtual std::vector<std::string> list(std::string_view folder) const = 0;
    // Drops what writes that never finished left in a folder; returns how many.
    virtual int removeStaleTemporaries(std::string_view folder) { return 0; }
    // Waits until every write made so far is durable under its name (a class
    // that writes at once has nothing to wait for).
    virtual void settle() const {}

    static bool plainName(std::string_view name);
    // What read() takes unless told otherwise: no file of the player's is near it.
    static constexpr std::size_t kMaxReadBytes = std::size_t(64) << 20;
};

// Files in a folder of the machine (--save-dir, or the default save folder).
// An empty folder is a run without one: available() is false and every call
// fails with a reason.
//
// write() puts the bytes into the temporary file and returns; a writer thread
// of its own then makes the file durable, renames it over the name and syncs
// the folder, in the order the writes came, so a frame (the level's end,
// which keeps the tattoo and the gallery's index) never waits for the disk's
// syncs. Every other call, and the destructor, first waits for the writes
// handed over, so this run sees its files as if they were written at once. A
// write that fails on the thread is logged as an error, on the caller's
// thread at the next call (or at the end), and its temporary file removed.
//
// writeNew() and appendLine() put their bytes under the name before they
// return (so a kill -9 right after loses nothing, and writeNew knows at once
// whether the name was free: a hard link of the temporary file, never a
// rename over another); the thread then makes them durable in the same order.
class FolderSaveFiles final : public SaveFiles {
public:
    explicit FolderSaveFiles(std::string root, Log* log = nullptr) : root_(std::move(root)), log_(log) {}
    ~FolderSaveFiles() override;
    FolderSaveFiles(const FolderSaveFiles&) = delete;
    FolderSaveFiles& operator=(const FolderSaveFiles&) = delete;

    bool available() const override { return !root_.empty(); }
    bool read(std::string_view name, std::vector<std::uint8_t>& out, std::string& why, std::size_t maxBytes = kMaxReadBytes) const override;
    bool readTail(std::string_view name, std::size_t maxBytes, std::string& out, std::string& why) const override;
    bool write(std::string_view name, std::span<const std::uint8_t> bytes, std::string& why) override;
    bool writeNew(std::string_view name, std::span<const std::uint8_t> bytes, bool& taken, std::string& why) override;
    bool appendLine(std::string_view name, std::string_view line, std::string& why) override;
    bool remove(std::string_view name, std::string& why) override;
    bool rename(std::string_view from, std::string_view to, std::string& why) override;
    std::vector<std::string> list(std::string_view folder) const override;

    // "<name>.tmp-<pid>" files of runs that no longer live.
    int removeStaleTemporaries(std::string_view folder) override;

    const std::string& root() const { return root_; }
    void settle() const override;

private:
    // A written file, still open, to be synced: a temporary file renamed over
    // its name (write), or one already under its name (writeNew: its
    // temporary name is then dropped; appendLine: temp is empty).
    struct Pending {
        int fd = -1;
        std::string temp, path;
        bool underItsName = false;
    };
    // Waits until no write to `path` (with renamesOnly: no write() of it) is on its way.
    void waitForPath(const std::string& path, bool renamesOnly = false) const;
    // To the writer thread (the browser build, which has none, finishes it here: false and errno's value when that fails).
    bool handOver(Pending p, int& err);
    // Checks the name, waits for its earlier write and opens its temporary file: the fd, or -1 with why.
    int openTemp(std::string_view name, std::filesystem::path& path, std::string& temp, std::string& why);
    bool check(std::string_view name, std::string& why) const;
    std::string pathOf(std::string_view name) const { return root_ + "/" + std::string(name); }
    void syncLoop();
    // Syncs and closes one written file, renaming it into place (or dropping
    // its temporary name); false and errno's value when it cannot.
    static bool finish(const Pending& p, int& err);
    void reportFailures() const;

    std::string root_;
    Log* log_;
    mutable std::mutex mutex_;
    mutable std::condition_variable wake_, idle_;
    std::deque<Pending> pending_;
    bool stopping_ = false;
    mutable std::vector<std::string> failures_;
    std::thread syncer_;  // started by the first write
};

}  // namespace engine
