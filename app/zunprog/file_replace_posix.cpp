/*
 * Replaces and removes files with the C library's rename and remove on POSIX systems.
 */
#include "file_replace.h"

#include <cstdio>

namespace zun::cli {

bool ReplaceFileWith(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void RemoveFile(const std::string& path)
{
    std::remove(path.c_str());
}

}  // namespace zun::cli
