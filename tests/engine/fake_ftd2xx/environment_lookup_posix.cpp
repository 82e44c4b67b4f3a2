#include <dlfcn.h>

#include "fake_ftd2xx/fake_ftdi_environment.h"

namespace zun::fake_ftdi {

EnvironmentLookup FindEnvironmentLookup()
{
    return reinterpret_cast<EnvironmentLookup>(dlsym(RTLD_DEFAULT, kEnvironmentSymbol));
}

}  // namespace zun::fake_ftdi
