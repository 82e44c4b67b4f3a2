#pragma once

#include <string>

namespace zun {

// The system's text for a Windows error code (GetLastError), as one line without the full stop
// and line break Windows ends it with, so that it can follow a name and a colon; "system error N"
// when Windows has no text for the code.
std::string SystemErrorText(unsigned long code);

}  // namespace zun
