#include "usb_test_support.h"

#include <dlfcn.h>

// Exported from the test program (ENABLE_EXPORTS): the fake driver library finds it by name.
extern "C" zun::fake_ftdi::Environment* zun_fake_ftdi_environment()
{
    static zun::fake_ftdi::Environment environment;
    return &environment;
}

namespace zun::test {

fake_ftdi::Environment& FakeDriver()
{
    return *zun_fake_ftdi_environment();
}

bool LibraryLoaded(const char* path)
{
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);  // RTLD_NOLOAD still counts a reference
    return true;
}

}  // namespace zun::test
