#include "zun/engine/ftdi_driver.h"
#include "zun/engine/libftdi_provider.h"

namespace zun::ftdi {

const char* DefaultLibraryName()
{
    return "FTD2XX.DLL";
}

const char* DefaultLibFtdiLibraryName()
{
    return "libftdi1.dll";
}

}  // namespace zun::ftdi
