/*
 * Replaces and removes files through the wide Windows calls, converting the UTF-8 paths first.
 */
#include "file_replace.h"

#include <cerrno>

#include <windows.h>

namespace zun::cli {

namespace {

std::wstring Wide(const std::string& utf8)
{
    // The size is passed explicitly, so the count includes no terminating zero and nothing has to
    // be cut off. An empty or failed conversion gives an empty string.
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

bool ReplaceFileWith(const std::string& from, const std::string& to)
{
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE)
        return true;
    const DWORD error = GetLastError();
    // Callers read errno, so the Windows error is reduced to two values: a missing file or folder
    // becomes ENOENT, everything else EACCES.
    errno = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return false;
}

void RemoveFile(const std::string& path)
{
    DeleteFileW(Wide(path).c_str());
}

}  // namespace zun::cli
