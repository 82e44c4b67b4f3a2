#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zun/archive/archive_error.h"
#include "zun/archive/file_stream.h"

namespace zun {

// Sharing: Windows can open a file so that nobody else may write it while it is read (deny
// write). POSIX has no mandatory share modes; advisory locks do not stop a writer that does not
// ask for them. So both sharing choices open the file the same way here, and a source changed
// while it is packed is packed as far as it was read.
ReadOnlyFileStream::ReadOnlyFileStream(const std::string& path, Sharing /*sharing*/)
{
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw ArchiveError::CannotOpenFile(path, std::strerror(errno));
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || S_ISDIR(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(fd_);
        throw ArchiveError::CannotOpenFile(path, std::strerror(error));
    }
    size_ = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

ReadOnlyFileStream::~ReadOnlyFileStream()
{
    // Nothing was written through this descriptor, so closing it cannot lose data.
    ::close(fd_);
}

std::size_t ReadOnlyFileStream::ReadFromFile(char* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd_, buffer + done, count - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw ArchiveError::StreamReadError();
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void ReadOnlyFileStream::Seek(std::uint64_t position)
{
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0)
        throw ArchiveError::StreamReadError();
    position_ = position;
    buffered_ = 0;
    taken_ = 0;
}

}  // namespace zun
