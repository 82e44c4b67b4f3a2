// Files read on Windows: opened through the wide-character call with the sharing asked for, read
// in binary through ReadFile. The handle is kept as a C runtime descriptor, the form the class holds.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <io.h>

#include <windows.h>

#include "file_api_win.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/file_stream.h"

namespace zun {

namespace {

HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

}  // namespace

// Sharing: deny write lets others read the file but not change it while it is read.
ReadOnlyFileStream::ReadOnlyFileStream(const std::string& path, Sharing sharing)
{
    const std::wstring wide = fs::WidePath(path);
    const DWORD share = sharing == Sharing::DenyWrite
        ? FILE_SHARE_READ
        : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder cannot be opened as a file; say so rather than "access denied".
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        throw ArchiveError::CannotOpenFile(path, std::strerror(folder ? EISDIR : fs::ErrorNumberOf(error)));
    }
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) == FALSE) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        throw ArchiveError::CannotOpenFile(path, std::strerror(fs::ErrorNumberOf(error)));
    }
    fd_ = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd_ < 0) {
        CloseHandle(file);
        throw ArchiveError::CannotOpenFile(path, std::strerror(EMFILE));
    }
    size_ = size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

ReadOnlyFileStream::~ReadOnlyFileStream()
{
    // Nothing was written through this handle, so closing it cannot lose data.
    ::_close(fd_);
}

std::size_t ReadOnlyFileStream::ReadFromFile(char* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD got = 0;
        if (ReadFile(HandleOf(fd_), buffer + done, ask, &got, nullptr) == FALSE)
            throw ArchiveError::StreamReadError();
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void ReadOnlyFileStream::Seek(std::uint64_t position)
{
    LARGE_INTEGER distance{};
    distance.QuadPart = static_cast<LONGLONG>(position);
    if (position > static_cast<std::uint64_t>(INT64_MAX)
        || SetFilePointerEx(HandleOf(fd_), distance, nullptr, FILE_BEGIN) == FALSE)
        throw ArchiveError::StreamReadError();
    position_ = position;
    buffered_ = 0;
    taken_ = 0;
}

}  // namespace zun
