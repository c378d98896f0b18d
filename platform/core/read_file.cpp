/*
 * Reads files into a string through POSIX descriptors. Both entry points open the file and check
 * its kind with fstat on that same descriptor, then hand it to a shared read loop, which closes it
 * on success and on failure alike.
 */
#include "platform/core/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace engine {

namespace {

FileRead readOpened(int fd, const struct stat& st, std::string& out, size_t maxBytes);

}  // namespace

FileRead readFile(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileRead::CannotOpen;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return S_ISDIR(st.st_mode) ? FileRead::CannotOpen : FileRead::CannotRead;
    }
    return readOpened(fd, st, out, maxBytes);
}

FileRead readRegularFile(const std::string& path, std::string& out, size_t limit) {
    out.clear();
    // Non-blocking, so a FIFO's open does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return FileRead::CannotOpen;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileRead::CannotOpen;
    }
    if (uint64_t(st.st_size) > limit) {
        ::close(fd);
        return FileRead::TooLarge;
    }
    // Asking for one byte beyond the limit is what reveals a file that grew after fstat: with
    // limit 100, a result of 101 bytes means too large.
    const FileRead r = readOpened(fd, st, out, limit + 1);
    if (r == FileRead::Ok && out.size() > limit) {  // it grew meanwhile
        out.clear();
        return FileRead::TooLarge;
    }
    return r;
}

namespace {

FileRead readOpened(int fd, const struct stat& st, std::string& out, size_t maxBytes) {
    // The size is a hint: a file that grows or shrinks meanwhile is read to its end all the same.
    size_t want = st.st_size > 0 ? size_t(st.st_size) : 4096;
    if (want > maxBytes) want = maxBytes;
    out.resize(want);
    size_t have = 0;
    while (have < maxBytes) {
        // A full buffer does not prove the end of the file; only a read of 0 does. A 100-byte file
        // fills its buffer, which grows to 4296 so the next read has room to return 0.
        if (have == out.size()) out.resize(out.size() + std::min(out.size() + 4096, maxBytes - have));
        const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (errno == EINTR) continue;
            ::close(fd);
            out.clear();
            return FileRead::CannotRead;
        }
        if (n == 0) break;
        have += size_t(n);
    }
    ::close(fd);
    // Cuts off the unused tail of the buffer.
    out.resize(have);
    return FileRead::Ok;
}

}  // namespace

}  // namespace engine
