/*
 * Takes the arguments from argv and asks isatty about standard error on POSIX systems.
 */
#include "command_line.h"

#include <unistd.h>

namespace zun::cli {

std::vector<std::string> CommandArguments(int argc, char** argv)
{
    // With argc 0 there is no program name to skip, and the range is empty.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool ErrorIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

}  // namespace zun::cli
