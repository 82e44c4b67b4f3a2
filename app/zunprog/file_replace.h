#pragma once

#include <string>

namespace zun::cli {

// Gives the complete file 'from' the name 'to' in one step, replacing a former file of that name
// (rename on POSIX; on Windows a rename refuses an existing target, so the replacing move).
// False with errno set when the system refuses.
bool ReplaceFileWith(const std::string& from, const std::string& to);

}  // namespace zun::cli
