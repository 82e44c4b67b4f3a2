#include "durable_append.h"

#include <system_error>

#include <windows.h>

namespace zun::app {

namespace {

std::wstring Wide(const std::string& text)
{
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return wide;
}

std::string SystemReason(DWORD error)
{
    return std::system_category().message(static_cast<int>(error));
}

}  // namespace

bool AppendDurably(const std::string& path, const std::string& header, const std::string& text,
                   std::string& reason)
{
    const std::wstring name = Wide(path);
    if (name.empty()) {
        reason = SystemReason(ERROR_INVALID_NAME);
        return false;
    }
    // FILE_APPEND_DATA alone: every write goes to the end of the file.
    HANDLE file = CreateFileW(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = SystemReason(GetLastError());
        return false;
    }
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file, &size) != 0;
    const std::string bytes = ok && size.QuadPart == 0 ? header + text : text;
    DWORD written = 0;
    ok = ok && WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0
        && written == bytes.size();
    // The row is on the device before the next remote starts.
    ok = ok && FlushFileBuffers(file) != 0;
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok) {
        reason = SystemReason(error);
        return false;
    }
    return true;
}

}  // namespace zun::app
