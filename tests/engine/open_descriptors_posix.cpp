/*
 * Counts directory entries, including "." and ".." and the listing's own descriptor, so only
 * differences between calls matter.
 */
#include "open_descriptors.h"

#include <dirent.h>

namespace zun::test {

int OpenDescriptorCount()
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
