#pragma once

#include <string>
#include <vector>

namespace zun::cli {

// The command's arguments after the program's name, as UTF-8 (one file per system: Windows hands
// a program its arguments in the ANSI code page, so they are taken from the wide command line).
// Text written to the console is UTF-8 from then on.
std::vector<std::string> CommandArguments(int argc, char** argv);
// Whether standard error is a terminal (progress is drawn there, not written to files).
bool ErrorIsTerminal();

}  // namespace zun::cli
