#pragma once

#include <string>
#include <string_view>

namespace zun::cli {

// Text from outside (names stored in a package) made safe to print on a terminal: control
// characters (C0, DEL, and C1 as UTF-8) are shown as \xNN for each of their bytes, so that a name
// cannot move the cursor, clear the screen or fake a line of output of its own.
std::string ShownOnTerminal(std::string_view text);

}  // namespace zun::cli
