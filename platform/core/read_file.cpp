/*
 * Reads a file through a POSIX descriptor into a string sized from fstat, growing it only when the
 * file turns out longer, and closes the descriptor on each way out.
 */
#include "platform/core/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace engine {

FileRead readFile(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileRead::CannotOpen;
    // Zeroed, so that after a failed fstat the mode does not look like a directory and the result
    // is CannotRead.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return S_ISDIR(st.st_mode) ? FileRead::CannotOpen : FileRead::CannotRead;
    }
    // The size is a hint: a file that grows or shrinks meanwhile is read to its end all the same.
    size_t want = st.st_size > 0 ? size_t(st.st_size) : 4096;
    if (want > maxBytes) want = maxBytes;
    out.resize(want);
    size_t have = 0;
    while (have < maxBytes) {
        // A full buffer does not prove the end was reached, so it grows and reads again until read
        // returns 0: a 100-byte file fills 100 bytes, grows to 4296, and is cut back to 100 at the
        // end. The second term of the min keeps the size within maxBytes.
        if (have == out.size()) out.resize(out.size() + std::min(out.size() + 4096, maxBytes - have));
        const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            out.clear();
            return FileRead::CannotRead;
        }
        if (n == 0) break;
        have += size_t(n);
    }
    ::close(fd);
    out.resize(have);
    return FileRead::Ok;
}

}  // namespace engine
