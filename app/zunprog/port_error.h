#pragma once

#include <iosfwd>
#include <string>

namespace zun::cli {

// "zunprog: the port did not open", the port as the user named it and the system's reason, which
// names the device; the port is not named again when the device's name holds it (a device path given
// as the port, Windows' \\.\COM10 for COM10).
void ReportPortError(const std::string& port, const std::string& reason, std::ostream& err);

}  // namespace zun::cli
