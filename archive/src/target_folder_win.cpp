// The target folder on Windows. There is no opening relative to a folder handle here, so every
// level is opened by its full name, refused when it is a symbolic link or junction (a reparse
// point), and kept open without delete sharing until the level below it is open: a level that is
// held open cannot be renamed or replaced, so the chain that was checked is the chain that is used.
#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <io.h>

#include <windows.h>

#include "file_api_win.h"
#include "zun/archive/file_system.h"
#include "zun/archive/target_folder.h"

namespace zun::fs {

namespace {

constexpr DWORD kShareAllButDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;

// A folder's handle; with noLink, a reparse point in its place is refused as "not a directory".
HANDLE OpenFolder(const std::wstring& path, bool noLink)
{
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (noLink ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    const HANDLE folder = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAllButDelete, nullptr,
                                      OPEN_EXISTING, flags, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        errno = ErrorNumberOf(GetLastError());
        return INVALID_HANDLE_VALUE;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool isFolder = GetFileInformationByHandle(folder, &information) != FALSE
        && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
        && (!noLink || (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0);
    if (!isFolder) {
        CloseHandle(folder);
        errno = ENOTDIR;
        return INVALID_HANDLE_VALUE;
    }
    return folder;
}

// Whether a level of the path is a file: Windows says "not found" where POSIX says "not a directory".
bool RunsThroughAFile(const std::string& path)
{
    for (std::size_t end = path.find_first_of("/\\", 1); end != std::string::npos;
         end = path.find_first_of("/\\", end + 1)) {
        if (FileExists(path.substr(0, end)))
            return true;
    }
    return false;
}

int DescriptorOf(HANDLE folder)
{
    const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(folder), _O_RDONLY);
    if (fd < 0) {
        CloseHandle(folder);
        errno = EMFILE;
    }
    return fd;
}

}  // namespace

TargetFolder::TargetFolder(std::string path) : path_(std::move(path)) {}

TargetFolder::~TargetFolder()
{
    if (root_ >= 0)
        ::_close(root_);
}

int TargetFolder::Root(bool create)
{
    if (root_ >= 0)
        return root_;
    const std::wstring path = path_.empty() ? std::wstring(L".") : WidePath(path_);
    HANDLE root = OpenFolder(path, false);
    if (root == INVALID_HANDLE_VALUE && errno == ENOENT && create && fs::ForceDirectories(path_))
        root = OpenFolder(path, false);
    if (root != INVALID_HANDLE_VALUE)
        root_ = DescriptorOf(root);
    else if (RunsThroughAFile(path_))
        errno = ENOTDIR;
    return root_;
}

int TargetFolder::OpenLevels(const std::string& levels, bool create)
{
    const int root = Root(create);
    if (root < 0)
        return -1;
    // By name below the root, which stays held open.
    std::wstring path = LongWidePath(path_.empty() ? std::string(".") : path_);
    std::vector<HANDLE> held;
    auto release = [&held] {
        for (const HANDLE folder : held)
            CloseHandle(folder);
        held.clear();
    };
    for (std::size_t start = 0; start < levels.size();) {
        std::size_t end = levels.find_first_of("/\\", start);
        end = end == std::string::npos ? levels.size() : end;
        const std::string level = levels.substr(start, end - start);
        start = end + 1;
        if (level.empty())
            continue;
        path += L'\\';
        path += WideName(level);
        HANDLE next = OpenFolder(path, true);
        if (next == INVALID_HANDLE_VALUE && errno == ENOENT && create
            && (CreateDirectoryW(path.c_str(), nullptr) != FALSE || GetLastError() == ERROR_ALREADY_EXISTS))
            next = OpenFolder(path, true);
        if (next == INVALID_HANDLE_VALUE) {
            const int error = errno;
            release();
            errno = error;
            return -1;
        }
        held.push_back(next);
    }
    const HANDLE last = held.empty() ? INVALID_HANDLE_VALUE : held.back();
    if (!held.empty())
        held.pop_back();
    release();
    if (last == INVALID_HANDLE_VALUE) {
        // The target itself: a handle of its own for the caller.
        HANDLE copy = INVALID_HANDLE_VALUE;
        const auto rootHandle = reinterpret_cast<HANDLE>(::_get_osfhandle(root));
        if (DuplicateHandle(GetCurrentProcess(), rootHandle, GetCurrentProcess(), &copy, 0, FALSE,
                            DUPLICATE_SAME_ACCESS)
            == FALSE) {
            errno = ErrorNumberOf(GetLastError());
            return -1;
        }
        return DescriptorOf(copy);
    }
    return DescriptorOf(last);
}

bool TargetFolder::ForceDirectories(const std::string& relativeFolder)
{
    const int folder = OpenLevels(relativeFolder, true);
    if (folder < 0)
        return false;
    ::_close(folder);
    return true;
}

int TargetFolder::OpenFolderOf(const std::string& relativePath)
{
    const std::size_t slash = relativePath.find_last_of("/\\");
    return OpenLevels(slash == std::string::npos ? std::string() : relativePath.substr(0, slash), false);
}

}  // namespace zun::fs
