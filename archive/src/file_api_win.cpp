#include "file_api_win.h"

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include <io.h>

#include <windows.h>

namespace zun::fs {

namespace {

// Below this the plain name works everywhere; MAX_PATH less room for a temporary file's name.
constexpr std::size_t kShortPathLimit = 200;

}  // namespace

std::wstring WideName(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return wide;
}

namespace {

bool IsDriveAbsolute(const std::wstring& path)
{
    return path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
}

std::wstring CurrentFolder()
{
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(length, L'\0');
    const DWORD written = length == 0 ? 0 : GetCurrentDirectoryW(length, folder.data());
    folder.resize(written < length ? written : 0);
    return folder;
}

// The absolute name with its "." and ".." levels resolved, which the system does not do under
// \\?\; done here because the system's own resolution stops at 260 characters on some systems.
std::wstring Absolute(const std::wstring& path)
{
    std::wstring absolute = path;
    if (path.rfind(L"\\\\", 0) != 0 && !IsDriveAbsolute(path)) {
        const std::wstring current = CurrentFolder();
        // A name from the root takes the current drive, any other name the current folder.
        absolute = !path.empty() && path[0] == L'\\' ? current.substr(0, 2) + path : current + L'\\' + path;
    }
    const bool unc = absolute.rfind(L"\\\\", 0) == 0;
    std::vector<std::wstring> levels;
    std::size_t start = unc ? 2 : 0;
    while (start <= absolute.size()) {
        std::size_t end = absolute.find(L'\\', start);
        end = end == std::wstring::npos ? absolute.size() : end;
        const std::wstring level = absolute.substr(start, end - start);
        if (level == L"..") {
            if (levels.size() > (unc ? 2u : 1u))
                levels.pop_back();
        } else if (!level.empty() && level != L".") {
            levels.push_back(level);
        }
        start = end + 1;
    }
    std::wstring result = unc ? L"\\\\" : L"";
    for (std::size_t i = 0; i < levels.size(); ++i)
        result += (i == 0 ? L"" : L"\\") + levels[i];
    if (levels.size() == 1 && !unc)
        result += L'\\';  // a drive's root
    return result;
}

// The name as UTF-16 with either delimiter turned into '\'.
std::wstring BackslashedWideName(const std::string& path)
{
    std::wstring wide = WideName(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

// The name made absolute under the \\?\ prefix, unless it has the prefix already.
std::wstring LongForm(std::wstring wide)
{
    if (wide.rfind(L"\\\\?\\", 0) == 0)
        return wide;
    const std::wstring full = Absolute(wide);
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
    return L"\\\\?\\" + full;
}

}  // namespace

std::wstring WidePath(const std::string& path)
{
    std::wstring wide = BackslashedWideName(path);
    if (wide.size() < kShortPathLimit)
        return wide;
    return LongForm(std::move(wide));
}

std::wstring LongWidePath(const std::string& path)
{
    return LongForm(BackslashedWideName(path));
}

std::string Utf8Name(const wchar_t* name)
{
    return Utf8Name(std::wstring(name));
}

std::string Utf8Name(const std::wstring& name)
{
    if (name.empty())
        return std::string();
    const int size = static_cast<int>(name.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, name.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

int ErrorNumberOf(unsigned long windowsError)
{
    switch (windowsError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CURRENT_DIRECTORY:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

}  // namespace zun::fs
