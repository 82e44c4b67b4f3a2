/*
 * Prints a failed port opening as one line, leaving out the port's name when the system's reason
 * already shows it.
 */
#include "port_error.h"

#include "zun/archive/archive_error.h"
#include "zun/engine/serial_lines.h"

#include <ostream>

namespace zun::cli {

void ReportPortError(const std::string& port, const std::string& reason, std::ostream& err)
{
    err << "zunprog: the port did not open";
    const std::string device = SerialDeviceForPortName(port);
    const bool deviceNamed = reason.compare(0, device.size() + 1, device + ":") == 0;
    // For COM10 and \\.\COM10 the tail from offset 9 - 5 = 4 is compared; the size test keeps that
    // subtraction from wrapping.
    const bool deviceHoldsPort =
        device.size() >= port.size() && device.compare(device.size() - port.size(), port.size(), port) == 0;
    if (!deviceNamed || !deviceHoldsPort)
        err << ": " << ShownText(port);
    if (!reason.empty())
        err << ": " << ShownText(reason);
    err << '\n';
}

}  // namespace zun::cli
