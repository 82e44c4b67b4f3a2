#include "zun/engine/ftdi_driver.h"

namespace zun::ftdi {

const char* DefaultLibraryName()
{
    return "FTD2XX.DLL";
}

}  // namespace zun::ftdi
