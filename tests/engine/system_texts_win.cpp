#include "system_texts.h"

#include <windows.h>

namespace zun::test {

namespace {

// The system's text for the code, up to its full stop or line break.
std::string TextOf(DWORD code)
{
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        code, 0, text, sizeof text, nullptr);
    std::string reason(text, length);
    const std::size_t end = reason.find_first_of(".\r\n");
    return end == std::string::npos ? reason : reason.substr(0, end);
}

}  // namespace

std::string MissingFileReason()
{
    return TextOf(ERROR_FILE_NOT_FOUND);
}

std::string MissingLibraryReason()
{
    return TextOf(ERROR_MOD_NOT_FOUND);
}

}  // namespace zun::test
