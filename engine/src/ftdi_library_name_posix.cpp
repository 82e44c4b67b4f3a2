#include "zun/engine/ftdi_driver.h"

namespace zun::ftdi {

const char* DefaultLibraryName()
{
    return "libftd2xx.so";
}

}  // namespace zun::ftdi
