#include <windows.h>

#include "fake_ftd2xx/fake_ftdi_environment.h"

namespace zun::fake_ftdi {

namespace {

using EnvironmentLookup = Environment* (*)();

// The program's own exports: the module of the process's executable.
const EnvironmentLookup lookup = reinterpret_cast<EnvironmentLookup>(
    reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(nullptr), kEnvironmentSymbol)));

}  // namespace

Environment* TestEnvironment()
{
    return lookup != nullptr ? lookup() : nullptr;
}

}  // namespace zun::fake_ftdi
