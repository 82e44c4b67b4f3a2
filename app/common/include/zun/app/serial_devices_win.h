#pragma once

#include "zun/app/serial_devices.h"

#include <windows.h>

namespace zun::app {

// The COM ports a registry key lists as the system's SERIALCOMM map does: each value's data is
// a port's name ("COM3"), opened as "\\.\COM3". No key: no port.
std::vector<SystemSerialDevice> RegistrySerialDevices(HKEY root, const wchar_t* subKey);

}  // namespace zun::app
