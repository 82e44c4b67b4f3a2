#include "zun/engine/ftdi_driver.h"

namespace zun::ftdi {

std::string StatusText(Status status)
{
    // The driver's documented status codes, in their order.
    static const char* const kNames[] = {
        "FT_OK",       "FT_INVALID_HANDLE",         "FT_DEVICE_NOT_FOUND",  "FT_DEVICE_NOT_OPENED",
        "FT_IO_ERROR", "FT_INSUFFICIENT_RESOURCES", "FT_INVALID_PARAMETER", "FT_INVALID_BAUD_RATE",
    };
    if (status < sizeof kNames / sizeof kNames[0])
        return std::string(kNames[status]) + " (status " + std::to_string(status) + ")";
    return "status " + std::to_string(status);
}

}  // namespace zun::ftdi
