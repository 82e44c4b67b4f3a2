#include <windows.h>

#include "library_loaded.h"

namespace zun::test {

bool LibraryLoaded(const char* path)
{
    // Takes no reference: only asks whether the process has the module.
    return GetModuleHandleA(path) != nullptr;
}

}  // namespace zun::test
