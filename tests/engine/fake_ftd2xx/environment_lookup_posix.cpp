#include <dlfcn.h>

#include "fake_ftd2xx/fake_ftdi_environment.h"

namespace zun::fake_ftdi {

namespace {

using EnvironmentLookup = Environment* (*)();

const EnvironmentLookup lookup = reinterpret_cast<EnvironmentLookup>(dlsym(RTLD_DEFAULT, kEnvironmentSymbol));

}  // namespace

Environment* TestEnvironment()
{
    return lookup != nullptr ? lookup() : nullptr;
}

}  // namespace zun::fake_ftdi
