/*
 * Adds a line by opening the file in append mode, looking at its last byte, writing in a loop and
 * cutting the file back if the write fails part way. The first error met is kept in err, so
 * closing the file cannot change the reason given.
 */
#include "platform/core/append_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool appendWholeLine(const std::string& path, std::string_view line, bool sync, std::string& why) {
    // Read access is needed as well, for the pread of the last byte.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = "cannot read " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    std::string text;
    text.reserve(line.size() + 2);
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1) last = '\n';
    if (last != '\n') text += '\n';
    text.append(line);
    text += '\n';

    size_t done = 0;
    int err = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so a full disk is given as the reason.
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += size_t(n);
    }
    if (err == 0 && sync && ::fsync(fd) != 0) err = errno;
    if (err != 0 && done < text.size()) {
        // Take back the part that went in, so no half line is left for the next run.
        struct stat now {};
        // If a 100-byte file took 30 of 50 new bytes, it is now 130 long and is cut back to 100.
        if (::fstat(fd, &now) == 0 && now.st_size >= off_t(done)) (void)::ftruncate(fd, now.st_size - off_t(done));
    }
    ::close(fd);
    if (err != 0) {
        why = "cannot write " + path + ": " + std::strerror(err);
        return false;
    }
    return true;
}

}  // namespace engine
