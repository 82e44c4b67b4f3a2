#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "usb_test_support.h"

namespace zun::test {

bool LibraryLoaded(const char* path)
{
    // Takes no reference: only asks whether the process has the module.
    return GetModuleHandleA(path) != nullptr;
}

}  // namespace zun::test
