#pragma once

#include <string>

namespace zun::cli {

// Gives the complete file 'from' the name 'to' in one step, replacing a former file of that name
// (rename on POSIX; on Windows a rename refuses an existing target, so the replacing move).
// False with errno set when the system refuses.
bool ReplaceFileWith(const std::string& from, const std::string& to);
// Removes a file that is of no use any more; a failure leaves it behind and is not reported.
void RemoveFile(const std::string& path);

}  // namespace zun::cli
