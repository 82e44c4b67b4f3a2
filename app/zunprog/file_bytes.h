#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zun::cli {

// Reads a whole file into 'bytes'. Returns 0, or the system's error number when the file cannot be
// opened or read (EISDIR for a folder, which some libraries open and then fail on).
int ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes);

}  // namespace zun::cli
