#include "platform/storage/save_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/read_file.h"
#include "platform/log/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMark = ".tmp-";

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

std::string utcStamp(std::int64_t secondsSince1970) {
    std::time_t t = std::time_t(secondsSince1970);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool SaveFiles::plainName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
    if (name.find("..") != std::string_view::npos || name.find("//") != std::string_view::npos) return false;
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

bool FolderSaveFiles::read(std::string_view name, std::vector<std::uint8_t>& out, std::string& why) const {
    settle();
    reportFailures();
    out.clear();
    if (!check(name, why)) return false;
    const std::string path = pathOf(name);
    std::string bytes;
    switch (readFile(path, bytes)) {
        case FileRead::CannotOpen: {
            std::error_code ec;
            why = fs::exists(path, ec) ? "cannot be opened" : "is missing";
            return false;
        }
        case FileRead::CannotRead: why = "cannot be read"; return false;
        case FileRead::Ok: break;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool FolderSaveFiles::write(std::string_view name, std::span<const std::uint8_t> bytes, std::string& why) {
    reportFailures();
    if (!check(name, why)) return false;
    const fs::path path = pathOf(name);
    {
        // A second write of a name still on its way (the front one is being synced) would reuse its temporary file.
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return std::none_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.path == path.string(); }); });
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        why = "cannot make " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    const std::string temp = path.string() + std::string(kTempMark) + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    if (!writeAll(fd, bytes.data(), bytes.size())) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        why = "cannot write " + path.string() + ": " + std::strerror(err);
        return false;
    }
#if defined(__EMSCRIPTEN__)
    // The browser build has no threads (and its memory files need no sync): the write is finished here.
    int err = 0;
    if (!finish({fd, temp, path.string()}, err)) {
        why = "cannot write " + path.string() + ": " + std::strerror(err);
        return false;
    }
    return true;
#else
    std::lock_guard lock(mutex_);
    pending_.push_back({fd, temp, path.string()});
    if (!syncer_.joinable()) syncer_ = std::thread([this] { syncLoop(); });
    wake_.notify_one();
    return true;
#endif
}

bool FolderSaveFiles::finish(const Pending& p, int& err) {
    bool ok = ::fsync(p.fd) == 0;
    err = errno;
    ::close(p.fd);
    if (ok && ::rename(p.temp.c_str(), p.path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (ok) syncFolder(fs::path(p.path).parent_path().string());
    else ::unlink(p.temp.c_str());
    return ok;
}

void FolderSaveFiles::syncLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) return;
        Pending p = pending_.front();
        lock.unlock();
        int err = 0;
        const bool ok = finish(p, err);
        lock.lock();
        if (!ok) failures_.push_back("cannot write " + p.path + ": " + std::strerror(err));
        pending_.pop_front();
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
    if (syncer_.joinable()) syncer_.join();
    reportFailures();
}

bool FolderSaveFiles::remove(std::string_view name, std::string& why) {
    settle();
    reportFailures();
    if (!check(name, why)) return false;
    const std::string path = pathOf(name);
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
    if (::rename(pathOf(from).c_str(), pathOf(to).c_str()) != 0) {
        why = "cannot rename " + pathOf(from) + ": " + std::strerror(errno);
        return false;
    }
    syncFolder(fs::path(pathOf(to)).parent_path().string());
    return true;
}

std::vector<std::string> FolderSaveFiles::list(std::string_view folder) const {
    settle();
    reportFailures();
    std::vector<std::string> names;
    std::string why;
    if (!check(folder, why)) return names;
    std::error_code ec;
    for (fs::directory_iterator it(pathOf(folder), ec), end; !ec && it != end; it.increment(ec)) {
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
        size_t mark = name.rfind(kTempMark);
        if (mark == std::string::npos) continue;
        const std::string pidText = name.substr(mark + kTempMark.size());
        if (pidText.empty() || !std::all_of(pidText.begin(), pidText.end(), [](unsigned char c) { return std::isdigit(c); })) continue;
        long pid = std::strtol(pidText.c_str(), nullptr, 10);
        // A live run (this one included) may be writing it right now.
        if (pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM)) continue;
        std::error_code rmEc;
        if (fs::remove(it->path(), rmEc)) ++removed;
    }
    return removed;
}

}  // namespace engine
