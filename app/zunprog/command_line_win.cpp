/*
 * Fetches the arguments from the wide command line as UTF-8, switches the console's output to
 * UTF-8 and tells whether standard error is a terminal on Windows.
 */
#include "command_line.h"

#include <cstdio>

#include <io.h>

#include <windows.h>

#include <shellapi.h>

namespace zun::cli {

namespace {

std::string Utf8(const wchar_t* text)
{
    // The length -1 makes the count include the terminating zero: "ab" gives 3, an empty text 1
    // and a failure 0.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return std::string();
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
    result.pop_back();  // the terminating zero
    return result;
}

}  // namespace

std::vector<std::string> CommandArguments(int argc, char** argv)
{
    SetConsoleOutputCP(CP_UTF8);
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // Without the wide arguments, the narrow ones are used as they are, not converted to UTF-8.
    if (wide == nullptr)
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8(wide[i]));
    // The array and its strings are one block, so it is freed only after every argument has been
    // copied.
    LocalFree(wide);
    return arguments;
}

bool ErrorIsTerminal()
{
    return _isatty(_fileno(stderr)) != 0;
}

}  // namespace zun::cli
