/*
 * Reads, writes and lists files under one save folder, leaving slow disk syncs to a background
 * thread. A whole-file write fills a temporary file on the caller's thread, then queues it; the
 * thread syncs it, renames it into place and syncs the folder. Appended lines and files that must
 * be new are under their own name already and are only synced there. Calls that read, list, remove
 * or rename first wait for the queue to empty. A failure on the thread is kept in a list under the
 * shared mutex and logged by a later call or the destructor.
 */
#include "platform/storage/save_files.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/append_line.h"
#include "platform/core/read_file.h"
#include "platform/log/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Followed by the writer's process id, as in "a.txt.tmp-4242". list() hides names that contain it,
// and removeStaleTemporaries reads the id back.
constexpr std::string_view kTempMark = ".tmp-";

// write() may take fewer bytes than offered: if 4 of 10 go, the pointer moves on by 4 and 6
// remain. On failure errno is left as write() set it, and callers read it before any other call.
bool writeAll(int fd, const std::uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// A rename is durable once the folder that holds the name is synced.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Second 90061 gives "19700102T010101Z". With four-digit years the stamps have a fixed width of 16
// characters, so sorting them as text sorts them by time.
std::string utcStamp(std::int64_t secondsSince1970) {
    std::time_t t = std::time_t(secondsSince1970);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Accepts letters, digits, "_", "-", "." and inner slashes, as in "a/b.txt". Refusing a leading
// slash and ".." anywhere, even in "a..b", keeps a name from spelling a path above the save
// folder.
bool SaveFiles::plainName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
    if (name.find("..") != std::string_view::npos || name.find("//") != std::string_view::npos) return false;
    // unsigned char because isalnum is undefined for negative char values, which bytes above 127
    // can be.
    for (unsigned char ch : name)
        if (!(std::isalnum(ch) || ch == '_' || ch == '-' || ch == '.' || ch == '/')) return false;
    return true;
}

bool FolderSaveFiles::check(std::string_view name, std::string& why) const {
    if (root_.empty()) {
        why = "the run has no save folder";
        return false;
    }
    if (!plainName(name)) {
        why = "\"" + std::string(name) + "\" is not a plain file name of the save folder";
        return false;
    }
    return true;
}

bool FolderSaveFiles::read(std::string_view name, std::vector<std::uint8_t>& out, std::string& why, std::size_t maxBytes) const {
    // A file just written may still be under its temporary name; waiting lets the reader see the
    // new contents. Failures are reported after the wait, so those of the writes waited for are
    // included.
    settle();
    reportFailures();
    out.clear();
    if (!check(name, why)) return false;
    const std::string path = pathOf(name);
    std::string bytes;
    switch (readRegularFile(path, bytes, maxBytes)) {
        case FileRead::CannotOpen: {
            std::error_code ec;
            // The file did not open in either case; exists() only chooses the wording.
            why = fs::exists(path, ec) ? "cannot be opened" : "is missing";
            return false;
        }
        case FileRead::CannotRead: why = "cannot be read"; return false;
        case FileRead::TooLarge: why = "is larger than " + std::to_string(maxBytes) + " bytes"; return false;
        case FileRead::Ok: break;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool FolderSaveFiles::readTail(std::string_view name, std::size_t maxBytes, std::string& out, std::string& why) const {
    settle();
    reportFailures();
    out.clear();
    if (!check(name, why)) return false;
    const std::string path = pathOf(name);
    // O_NONBLOCK keeps the open from hanging on a named pipe with no writer. fstat then turns away
    // whatever is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = errno == ENOENT ? "is missing" : "cannot be opened";
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "cannot be opened";
        return false;
    }
    // With maxBytes 300, a 1000-byte file is read from offset 700 and a 200-byte file from 0. The
    // cut is by bytes, so the result can begin in the middle of a line.
    const off_t from = st.st_size > off_t(maxBytes) ? st.st_size - off_t(maxBytes) : 0;
    out.resize(size_t(st.st_size - from));
    size_t have = 0;
    while (have < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + have, out.size() - have, from + off_t(have));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file has become shorter since fstat; the final resize then drops the part
        // that was never filled.
        if (n <= 0) break;
        have += size_t(n);
    }
    ::close(fd);
    out.resize(have);
    return true;
}

// Returns once no queued entry for this path is left. With renamesOnly, entries whose data is
// already under its own name are ignored, since no later rename of theirs can replace the file.
void FolderSaveFiles::waitForPath(const std::string& path, bool renamesOnly) const {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] {
        return std::none_of(pending_.begin(), pending_.end(),
                            [&](const Pending& p) { return p.path == path && !(renamesOnly && p.underItsName); });
    });
}

// Takes over the descriptor and the temporary file; the caller must not close or remove them
// afterwards, whatever is returned. With a thread, true means queued, and a later failure shows up
// only through reportFailures.
bool FolderSaveFiles::handOver(Pending p, int& err) {
#if defined(__EMSCRIPTEN__)
    // The browser build has no threads (and its memory files need no sync): the write is finished here.
    return finish(p, err);
#else
    err = 0;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(p));
    // Started by the first hand-over, so a run that writes nothing has no thread. The lock is
    // held, so two callers cannot both start one.
    if (!syncer_.joinable()) syncer_ = std::thread([this] { syncLoop(); });
    wake_.notify_one();
    return true;
#endif
}

// Ends one queued write and always closes its descriptor. err means something only when the result
// is false. The rename comes after a successful fsync, so the name never points at contents that
// are not on disk yet; on failure the temporary file goes and the old file stays.
bool FolderSaveFiles::finish(const Pending& p, int& err) {
    bool ok = ::fsync(p.fd) == 0;
    err = errno;
    ::close(p.fd);
    if (p.underItsName) {
        // writeNew's temporary name goes (the file stays under its own); a new
        // file of appendLine (temp is its own name) needs its folder synced.
        if (p.temp != p.path && !p.temp.empty()) ::unlink(p.temp.c_str());
        // An empty temp marks an append to a file that existed before: its folder entry has not
        // changed and needs no sync.
        if (ok && !p.temp.empty()) syncFolder(fs::path(p.path).parent_path().string());
        return ok;
    }
    if (ok && ::rename(p.temp.c_str(), p.path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (ok)
        syncFolder(fs::path(p.path).parent_path().string());
    else
        ::unlink(p.temp.c_str());
    return ok;
}

// Returns an open descriptor that the caller owns, or -1 with the reason in why. path and temp are
// filled in for the caller's later steps.
int FolderSaveFiles::openTemp(std::string_view name, fs::path& path, std::string& temp, std::string& why) {
    reportFailures();
    if (!check(name, why)) return -1;
    path = pathOf(name);
    // A second write of a name still on its way (the front one is being synced) would reuse its temporary file.
    waitForPath(path.string());
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        why = "cannot make " + path.parent_path().string() + ": " + ec.message();
        return -1;
    }
    // Kept beside its target because rename cannot cross file systems. The process id keeps two
    // runs from sharing a temporary file, and O_TRUNC below empties one left behind under the same
    // id.
    temp = path.string() + std::string(kTempMark) + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) why = "cannot write " + temp + ": " + std::strerror(errno);
    return fd;
}

bool FolderSaveFiles::write(std::string_view name, std::span<const std::uint8_t> bytes, std::string& why) {
    fs::path path;
    std::string temp;
    const int fd = openTemp(name, path, temp, why);
    if (fd < 0) return false;
    if (!writeAll(fd, bytes.data(), bytes.size())) {
        // Saved before close and unlink, which can change errno.
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        why = "cannot write " + path.string() + ": " + std::strerror(err);
        return false;
    }
    int err = 0;
    if (!handOver({fd, temp, path.string()}, err)) {
        why = "cannot write " + path.string() + ": " + std::strerror(err);
        return false;
    }
    return true;
}

bool FolderSaveFiles::writeNew(std::string_view name, std::span<const std::uint8_t> bytes, bool& taken, std::string& why) {
    // Reset first, so it is true only when the name turned out to be in use; for other failures
    // the caller has just why.
    taken = false;
    fs::path path;
    std::string temp;
    const int fd = openTemp(name, path, temp, why);
    if (fd < 0) return false;
    std::error_code ec;
    // err carries the outcome through the steps below: 0 goes on, anything else ends in the shared
    // clean-up.
    int err = writeAll(fd, bytes.data(), bytes.size()) ? 0 : errno;
    // A second name for the whole file fails, rather than replaces, when the name is in use.
    if (err == 0 && ::link(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        if (err != EEXIST) {
            // Folders without hard links.
#if defined(RENAME_NOREPLACE) && !defined(__EMSCRIPTEN__)
            err = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
#else
            err = fs::exists(path, ec) ? EEXIST : ::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
#endif
        }
    }
    if (err != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        taken = err == EEXIST;
        why = taken ? path.string() + " is already there" : "cannot write " + path.string() + ": " + std::strerror(err);
        return false;
    }
    // The true says the data has its final name, so the thread syncs it and drops the temporary
    // name. If the rename fallback was used that name is already gone, and the unlink finds
    // nothing.
    if (!handOver({fd, temp, path.string(), true}, err)) {
        why = "cannot write " + path.string() + ": " + std::strerror(err);
        return false;
    }
    return true;
}

bool FolderSaveFiles::appendLine(std::string_view name, std::string_view line, std::string& why) {
    reportFailures();
    if (!check(name, why)) return false;
    const std::string path = pathOf(name);
    // A whole write of the file still on its way would land over this line.
    waitForPath(path, true);
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // Must be asked before the append, which creates a missing file. A new file needs its folder
    // synced as well.
    const bool made = !fs::exists(path, ec);
    if (!appendWholeLine(path, line, false, why)) return false;
    // Synced on the thread, after what was written before it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int err = 0;
    if (fd >= 0 && !handOver({fd, made ? path : std::string(), path, true}, err)) {
        why = "cannot write " + path + ": " + std::strerror(err);
        return false;
    }
    return true;
}

void FolderSaveFiles::syncLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
        // Tests the queue and not stopping_, so a stop still finishes whatever is queued before
        // the thread ends.
        if (pending_.empty()) return;
        // Copied and left at the front while it is worked on, so settle() and waitForPath() go on
        // counting it. It is popped only when its rename or clean-up is done.
        Pending p = pending_.front();
        // Released during the slow sync, so other threads can queue more writes meanwhile.
        lock.unlock();
        int err = 0;
        const bool ok = finish(p, err);
        lock.lock();
        // Recorded before the pop and under the same lock, so whoever wakes from settle() finds
        // the failure in the list.
        if (!ok) failures_.push_back("cannot write " + p.path + ": " + std::strerror(err));
        pending_.pop_front();
        // Wakes all waiters, because each may be waiting for a different path or for the whole
        // queue.
        idle_.notify_all();
    }
}

void FolderSaveFiles::settle() const {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return pending_.empty(); });
}

void FolderSaveFiles::reportFailures() const {
    std::vector<std::string> failures;
    {
        std::lock_guard lock(mutex_);
        // Swapped out under the lock and logged after it, so each failure is logged once and the
        // sync thread is not held up by the log.
        failures.swap(failures_);
    }
    for (const std::string& f : failures)
        if (log_) log_->error("save files: " + f);
}

FolderSaveFiles::~FolderSaveFiles() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_one();
    }
    // Waits until the queue is worked off; with no write ever queued there is no thread to join.
    // The report after it picks up failures of those last writes.
    if (syncer_.joinable()) syncer_.join();
    reportFailures();
}

bool FolderSaveFiles::remove(std::string_view name, std::string& why) {
    // Without this wait a queued rename could bring the file back after the unlink.
    settle();
    reportFailures();
    if (!check(name, why)) return false;
    const std::string path = pathOf(name);
    // A file that is not there counts as removed.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        why = "cannot remove " + path + ": " + std::strerror(errno);
        return false;
    }
    syncFolder(fs::path(path).parent_path().string());
    return true;
}

bool FolderSaveFiles::rename(std::string_view from, std::string_view to, std::string& why) {
    settle();
    reportFailures();
    if (!check(from, why) || !check(to, why)) return false;
    // A file already named as the target is replaced, as rename does.
    if (::rename(pathOf(from).c_str(), pathOf(to).c_str()) != 0) {
        why = "cannot rename " + pathOf(from) + ": " + std::strerror(errno);
        return false;
    }
    syncFolder(fs::path(pathOf(to)).parent_path().string());
    return true;
}

// Gives bare file names without the folder, sorted, and does not go into subfolders. A refused
// name or a missing folder gives an empty list.
std::vector<std::string> FolderSaveFiles::list(std::string_view folder) const {
    settle();
    reportFailures();
    std::vector<std::string> names;
    std::string why;
    if (!check(folder, why)) return names;
    std::error_code ec;
    for (fs::directory_iterator it(pathOf(folder), ec), end; !ec && it != end; it.increment(ec)) {
        // Separate from ec, so one entry whose type cannot be read is skipped and does not end the
        // loop.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        std::string name = it->path().filename().string();
        if (name.find(kTempMark) != std::string::npos) continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

int FolderSaveFiles::removeStaleTemporaries(std::string_view folder) {
    settle();
    std::string why;
    if (!check(folder, why)) return 0;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(pathOf(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The last mark, since the file's own name may contain the same text. "a.txt.tmp-4242"
        // leaves "4242"; endings that are not all digits are left alone.
        size_t mark = name.rfind(kTempMark);
        if (mark == std::string::npos) continue;
        const std::string pidText = name.substr(mark + kTempMark.size());
        if (pidText.empty() || !std::all_of(pidText.begin(), pidText.end(), [](unsigned char c) { return std::isdigit(c); })) continue;
        // Signal 0 sends nothing and only asks whether the process exists; EPERM means it does but
        // belongs to someone else. An id of 0 is not asked about, as kill would then address our
        // own process group.
        long pid = std::strtol(pidText.c_str(), nullptr, 10);
        // A live run (this one included) may be writing it right now.
        if (pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM)) continue;
        // Its own error code, so a file that cannot be removed is left uncounted and the scan goes
        // on.
        std::error_code rmEc;
        if (fs::remove(it->path(), rmEc)) ++removed;
    }
    return removed;
}

}  // namespace engine
