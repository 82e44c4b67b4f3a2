// Folders on Windows, through the wide-character calls. A symbolic link or junction to a folder is
// a link to a folder (never entered); Windows lists no pipes or devices in a folder.

#include <windows.h>

#include "file_api_win.h"
#include "zun/archive/file_system.h"

namespace zun::fs {

namespace {

EntryKind KindOf(DWORD attributes)
{
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return EntryKind::File;
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? EntryKind::LinkToFolder : EntryKind::Folder;
}

bool IsDot(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

DWORD AttributesOf(const std::string& path)
{
    return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(WidePath(path).c_str());
}

}  // namespace

bool IsPathDelimiter(char c)
{
    return c == '/' || c == '\\';
}

int ForEachEntry(const std::string& folder, const std::function<void(const FolderEntry&)>& visit)
{
    const std::string prefix =
        folder.empty() || IsPathDelimiter(folder.back()) ? folder : folder + kPathDelimiter;
    const std::wstring pattern = WidePath(prefix + "*");
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        // A folder without entries, not even "." (an empty drive's root), finds no file.
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? 0 : ErrorNumberOf(error);
    }
    // The order is the file system's own; it is kept because records follow it.
    DWORD error = ERROR_NO_MORE_FILES;
    try {
        do {
            if (IsDot(found.cFileName))
                continue;
            const std::string name = Utf8Name(found.cFileName);
            visit(FolderEntry{name.c_str(), KindOf(found.dwFileAttributes)});
        } while (FindNextFileW(search, &found) != FALSE);
        error = GetLastError();
    } catch (...) {
        FindClose(search);
        throw;
    }
    FindClose(search);
    return error == ERROR_NO_MORE_FILES ? 0 : ErrorNumberOf(error);
}

bool FileExists(const std::string& path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FolderExists(const std::string& path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ForceDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    if (FolderExists(path))
        return true;
    // Walk the levels from the top. A level that is there already (a drive, a share, a folder) is
    // fine; any other failure shows in the final test.
    for (std::size_t end = path.find_first_of("/\\", 1);; end = path.find_first_of("/\\", end + 1)) {
        const std::string level = path.substr(0, end);
        if (!level.empty() && !IsPathDelimiter(level.back())
            && CreateDirectoryW(WidePath(level).c_str(), nullptr) == FALSE
            && GetLastError() != ERROR_ALREADY_EXISTS && !FolderExists(level))
            return false;
        if (end == std::string::npos)
            break;
    }
    return FolderExists(path);
}

}  // namespace zun::fs
