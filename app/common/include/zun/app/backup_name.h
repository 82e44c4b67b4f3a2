#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace zun::app {

// The name of a copy of the remote's memory taken at local time 'when' before writing 'imageFile'
// (a path of either kind of system, or a name; empty when there is none):
// "2026-12-15_193005_<image>.eep". The image's name without its extension keeps its letters,
// digits, "-", "_" and "." and any character beyond ASCII; anything else (separators, blanks,
// characters some file systems refuse) becomes "_", and it is cut to 64 characters. No image gives
// "remote". The window names its backups by the same rule.
std::string BackupFileName(const std::tm& when, std::string_view imageFile);

}  // namespace zun::app
