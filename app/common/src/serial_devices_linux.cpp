#include "zun/app/serial_devices.h"

#include <fstream>

namespace zun::app {

namespace {

namespace fs = std::filesystem;

// A serial-core port publishes its UART's type; 0 is a port its driver reserved with no chip
// behind it (the spare ttyS ports of the 8250 driver). Other terminals publish none.
bool IsSpareUartPort(const fs::path& tty)
{
    std::ifstream type(tty / "type");
    int uartType = -1;
    return type >> uartType && uartType == 0;
}

bool HasDriver(const fs::path& tty)
{
    std::error_code error;
    return fs::exists(tty / "device" / "driver", error);
}

}  // namespace

std::vector<SystemSerialDevice> SysfsSerialDevices(const fs::path& sysRoot)
{
    std::vector<SystemSerialDevice> devices;
    std::error_code error;
    fs::directory_iterator entry(sysRoot / "class" / "tty", error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const fs::path& tty = entry->path();
        if (HasDriver(tty) && !IsSpareUartPort(tty)) {
            const std::string name = tty.filename().string();
            devices.push_back({name, "/dev/" + name});
        }
    }
    SortSerialDevices(devices);
    return devices;
}

std::vector<SystemSerialDevice> SystemSerialDevices()
{
    return SysfsSerialDevices("/sys");
}

}  // namespace zun::app
