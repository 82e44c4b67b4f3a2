#include "zun/engine/ftdi_driver.h"
#include "zun/engine/libftdi_provider.h"

namespace zun::ftdi {

const char* DefaultLibraryName()
{
    return "libftd2xx.so";
}

const char* DefaultLibFtdiLibraryName()
{
    return "libftdi1.so.2";
}

}  // namespace zun::ftdi
