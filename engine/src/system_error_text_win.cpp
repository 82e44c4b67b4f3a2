#include "system_error_text_win.h"

#include <windows.h>

namespace zun {

std::string SystemErrorText(unsigned long code)
{
    char* text = nullptr;
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string reason;
    if (length != 0 && text != nullptr)
        reason.assign(text, length);
    if (text != nullptr)
        LocalFree(text);
    while (
        !reason.empty()
        && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' ' || reason.back() == '.')) {
        reason.pop_back();
    }
    if (reason.empty())
        reason = "system error " + std::to_string(code);
    return reason;
}

}  // namespace zun
