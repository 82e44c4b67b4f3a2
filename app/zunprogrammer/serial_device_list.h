#pragma once

#include "port_choice.h"

#include <vector>

namespace zun::app {

// The serial devices the system reports now, in the order of their paths (numbers by value).
std::vector<SerialDevice> ReportedSerialDevices();

}  // namespace zun::app
