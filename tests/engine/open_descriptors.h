#pragma once

#include <dirent.h>

namespace zun::test {

// How many file descriptors the process holds now (Linux): a failed open must leave none behind.
inline int OpenDescriptorCount()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr)
            ++count;
        closedir(dir);
    }
    return count;
}

}  // namespace zun::test
