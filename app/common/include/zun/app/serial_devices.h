#pragma once

#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <filesystem>
#endif

namespace zun::app {

// A serial device the system has: its name as the system shows it ("ttyUSB0", "COM3") and the
// path a program opens ("/dev/ttyUSB0", "\\.\COM3").
struct SystemSerialDevice {
    std::string name;
    std::string path;
};

// The serial devices of this system now, in SerialDeviceOrder. One implementation per system.
std::vector<SystemSerialDevice> SystemSerialDevices();

// Paths compared character by character, a run of digits by its number: COM2 before COM10,
// ttyUSB9 before ttyUSB10.
bool SerialDeviceOrder(std::string_view a, std::string_view b);
void SortSerialDevices(std::vector<SystemSerialDevice>& devices);

#ifndef _WIN32
// The serial devices a Linux kernel publishes in its sysfs tree at sysRoot ("/sys"): every
// terminal in class/tty with a device bound to a driver (USB adapters, ACM modems, UARTs),
// except the spare UART ports a driver reserves with no chip behind them. Terminals with no
// device behind them (consoles, virtual and pseudo terminals) are none.
std::vector<SystemSerialDevice> SysfsSerialDevices(const std::filesystem::path& sysRoot);
#endif

}  // namespace zun::app
