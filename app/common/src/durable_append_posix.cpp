#include "durable_append.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zun::app {

namespace {

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

bool AppendDurably(const std::string& path, const std::string& header, const std::string& text,
                   std::string& reason)
{
    // O_APPEND puts every write at the end, also when another program appends meanwhile.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat status {};
    bool ok = fstat(fd, &status) == 0;
    if (ok && !S_ISREG(status.st_mode)) {
        errno = EINVAL;
        ok = false;
    }
    // Header and row in one write when the file is new, so no header stands alone.
    ok = ok && WriteAll(fd, status.st_size == 0 ? header + text : text);
    // fsync: the row is on the device, not only in the page cache, before the next remote starts.
    ok = ok && fsync(fd) == 0;
    const int error = errno;
    const bool closed = close(fd) == 0;
    if (!ok || !closed) {
        reason = std::strerror(ok ? errno : error);
        return false;
    }
    return true;
}

}  // namespace zun::app
