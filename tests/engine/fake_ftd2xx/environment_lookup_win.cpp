#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "fake_ftd2xx/fake_ftdi_environment.h"

namespace zun::fake_ftdi {

EnvironmentLookup FindEnvironmentLookup()
{
    // The program's own exports: the module of the process's executable.
    const HMODULE program = GetModuleHandleW(nullptr);
    return reinterpret_cast<EnvironmentLookup>(
        reinterpret_cast<void*>(GetProcAddress(program, kEnvironmentSymbol)));
}

}  // namespace zun::fake_ftdi
