#pragma once

#include "port_choice.h"

#include <vector>

namespace zun::app {

// The serial devices the system reports now (Qt Serial Port's list), by device path.
std::vector<SerialDevice> ReportedSerialDevices();

}  // namespace zun::app
