#include <dlfcn.h>

#include "library_loaded.h"

namespace zun::test {

bool LibraryLoaded(const char* path)
{
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);  // RTLD_NOLOAD still counts a reference
    return true;
}

}  // namespace zun::test
