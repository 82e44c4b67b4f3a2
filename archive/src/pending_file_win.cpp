// Pending files on Windows: the temporary file is created beside the target through the
// wide-character call, written in binary through WriteFile, and moved over the target with
// MoveFileExW and MOVEFILE_REPLACE_EXISTING, which replaces the former file in one step.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include <fcntl.h>
#include <io.h>

#include <windows.h>

#include "file_api_win.h"
#include "pending_file_name.h"
#include "random_bits.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/file_system.h"
#include "zun/archive/path_text.h"
#include "zun/archive/pending_file.h"
#include "zun/archive/target_folder.h"

namespace zun {

namespace {

std::string FolderPrefixOf(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A short name: the target's own name may already use all the characters a name can have.
std::string TemporaryName(const std::string& folderPrefix)
{
    return folderPrefix + TemporaryFileName(GetCurrentProcessId(), RandomBits());
}

bool ProcessIsGone(DWORD pid)
{
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr)
        return GetLastError() == ERROR_INVALID_PARAMETER;  // no process of that number
    DWORD exitCode = 0;
    const bool ended = GetExitCodeProcess(process, &exitCode) != FALSE && exitCode != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}

// Removes the temporary files that killed runs left in a folder: files named as TemporaryName
// names them whose process no longer exists. A file still open in another process cannot be
// deleted (it is opened without delete sharing), so a live writer keeps its file either way.
void RemoveLeftovers(const std::string& folderPrefix)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileExW(fs::WidePath(folderPrefix + std::string(kTemporaryPrefix) + "*").c_str(),
                         FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = fs::Utf8Name(found.cFileName);
        const std::optional<unsigned long> pid = TemporaryFileProcess(name);
        if (!pid || *pid == GetCurrentProcessId() || *pid > kMaxProcessId
            || (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0
            || !ProcessIsGone(static_cast<DWORD>(*pid)))
            continue;
        DeleteFileW(fs::WidePath(folderPrefix + name).c_str());
    } while (FindNextFileW(search, &found) != FALSE);
    FindClose(search);
}

HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

int LastErrorNumber()
{
    return fs::ErrorNumberOf(GetLastError());
}

}  // namespace

// leaf_ holds the target's whole name here; folder_ only keeps the target's folder in place.
PendingFile::PendingFile(std::string targetPath) : target_(std::move(targetPath)), folder_(-1), leaf_(target_)
{
    Create(true, true);
}

PendingFile::PendingFile(fs::TargetFolder& target, const std::string& relativePath, bool removeLeftovers)
    : target_(target.Path() + relativePath), folder_(target.OpenFolderOf(relativePath))
{
    if (folder_ < 0)
        Fail(errno);
    // By name: the folder that holds the file stays held open, so that none of its levels can be
    // replaced until the file is in place.
    leaf_ = target_;
    try {
        Create(false, removeLeftovers);
    } catch (...) {
        ::_close(folder_);
        throw;
    }
}

// Until it is named, an error names the folder.
PendingFile::PendingFile(NamedLater named)
    : target_(named.folder.empty() ? named.folder : path_text::IncludeTrailingPathDelimiter(named.folder)),
      folder_(-1)
{
    MakeTemporary(target_, true);
}

void PendingFile::Create(bool followLink, bool removeLeftovers)
{
    unsigned formerMode = 0;
    CheckTarget(followLink, formerMode);
    MakeTemporary(FolderPrefixOf(leaf_), removeLeftovers);
}

// Windows keeps no permission bits of its own to carry over: formerMode stays as it is.
bool PendingFile::CheckTarget(bool followLink, unsigned& /*formerMode*/)
{
    const std::wstring leaf = fs::WidePath(leaf_);
    const DWORD former = GetFileAttributesW(leaf.c_str());
    const bool found = former != INVALID_FILE_ATTRIBUTES;
    // A link in the file's place is an entry of the folder like any other: the move replaces it.
    const bool link = found && (former & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (found && (followLink || !link)) {
        if ((former & FILE_ATTRIBUTE_DIRECTORY) != 0)
            Fail(EISDIR);
        // The move would replace a read-only file without asking; writing it in place would be
        // refused, and so is replacing it.
        if ((former & FILE_ATTRIBUTE_READONLY) != 0)
            Fail(EACCES);
    }
    return found && !link;
}

void PendingFile::MakeTemporary(const std::string& folderPrefix, bool removeLeftovers)
{
    if (removeLeftovers)
        RemoveLeftovers(folderPrefix);
    // The random name is only taken already when somebody guessed 64 random bits; a few more
    // attempts cover a generator that fell back to the clock.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = TemporaryName(folderPrefix);
        const HANDLE file = CreateFileW(fs::WidePath(temporary_).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS && attempt < 100)
                continue;
            temporary_.clear();
            Fail(fs::ErrorNumberOf(error));
        }
        fd_ = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_WRONLY | _O_BINARY);
        if (fd_ < 0) {
            CloseHandle(file);
            DeleteFileW(fs::WidePath(temporary_).c_str());
            temporary_.clear();
            Fail(EMFILE);
        }
    }
}

PendingFile::~PendingFile()
{
    if (fd_ >= 0)
        ::_close(fd_);
    if (!temporary_.empty())
        DeleteFileW(fs::WidePath(temporary_).c_str());
    if (folder_ >= 0)
        ::_close(folder_);
}

void PendingFile::Write(const void* data, std::size_t count)
{
    const auto* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
        DWORD written = 0;
        if (WriteFile(HandleOf(fd_), bytes, ask, &written, nullptr) == FALSE)
            Fail(LastErrorNumber());
        bytes += written;
        count -= written;
    }
}

void PendingFile::WriteAt(std::uint64_t offset, const void* data, std::size_t count)
{
    // A write at an offset moves the file's pointer behind it: it is put back where the next
    // write belongs.
    const HANDLE file = HandleOf(fd_);
    LARGE_INTEGER end{};
    if (SetFilePointerEx(file, LARGE_INTEGER{}, &end, FILE_CURRENT) == FALSE)
        Fail(LastErrorNumber());
    const auto* bytes = static_cast<const char*>(data);
    while (count > 0) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
        DWORD written = 0;
        if (WriteFile(file, bytes, ask, &written, &at) == FALSE)
            Fail(LastErrorNumber());
        bytes += written;
        offset += written;
        count -= written;
    }
    if (SetFilePointerEx(file, end, nullptr, FILE_BEGIN) == FALSE)
        Fail(LastErrorNumber());
}

void PendingFile::Commit()
{
    // No flush to the disk: the move keeps the former file until this one is complete, which is
    // what a failing pack or unpack needs. Into another volume the move copies, then deletes.
    const int fd = fd_;
    fd_ = -1;
    if (::_close(fd) != 0)
        Fail(EIO);
    if (MoveFileExW(fs::WidePath(temporary_).c_str(), fs::WidePath(leaf_).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)
        == FALSE)
        Fail(LastErrorNumber());
    temporary_.clear();
}

void PendingFile::CommitAs(const std::string& targetPath)
{
    target_ = targetPath;
    leaf_ = targetPath;
    unsigned formerMode = 0;
    CheckTarget(true, formerMode);
    Commit();
}

void PendingFile::Fail(int error)
{
    throw ArchiveError::CannotCreateFile(target_, std::strerror(error));
}

}  // namespace zun
