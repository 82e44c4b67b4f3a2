#include <cerrno>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "random_bits.h"

namespace zun {

bool SystemRandomBytes(unsigned char* bytes, std::size_t count)
{
    // getrandom gives up to 256 bytes whole once the kernel's pool is ready; kernels before 3.17
    // lack it (ENOSYS), and then /dev/urandom is the same source.
    for (;;) {
        const ssize_t got = ::getrandom(bytes, count, 0);
        if (got == static_cast<ssize_t>(count))
            return true;
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    while (count > 0) {
        const ssize_t got = ::read(fd, bytes, count);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytes += got;
        count -= static_cast<std::size_t>(got);
    }
    ::close(fd);
    return count == 0;
}

}  // namespace zun
