#include "durable_append.h"

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include <windows.h>

namespace zun::app {

namespace {

std::string SystemReason(DWORD error)
{
    return std::system_category().message(static_cast<int>(error));
}

}  // namespace

bool AppendDurably(const std::string& path, const std::string& header, const std::string& text,
                   std::string& reason)
{
    // The name is UTF-8; the wide call takes it as the system's own, which the narrow one would not.
    std::wstring name;
    try {
        name = std::filesystem::u8path(path).wstring();
    } catch (const std::exception&) {
        name.clear();  // no UTF-8: no name of this system
    }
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
