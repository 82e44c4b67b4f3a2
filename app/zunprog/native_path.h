#pragma once

#include <filesystem>
#include <string>

namespace zun::cli {

// A name of the program (UTF-8 on every system) as the system's path: on Windows the narrow
// calls would read it in the ANSI code page instead.
inline std::filesystem::path NativePath(const std::string& utf8)
{
    return std::filesystem::u8path(utf8);
}

}  // namespace zun::cli
