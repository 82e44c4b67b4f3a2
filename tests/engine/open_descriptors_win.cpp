/*
 * Covers handles of every kind, not just files; a failed query gives 0.
 */
#include "open_descriptors.h"

#include <windows.h>

namespace zun::test {

int OpenDescriptorCount()
{
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return static_cast<int>(count);
}

}  // namespace zun::test
