#pragma once

#include <string>

// What the archive's Windows files share: names are UTF-8 inside the program and UTF-16 for the
// system's wide-character calls (the narrow ones would take the ANSI code page), and failures are
// reported with the C library's error numbers, so that their texts read as on every platform.
namespace zun::fs {

// The name for a wide-character call: either delimiter taken, '/' turned into '\', and a long name
// made absolute under the \\?\ prefix, which lifts the 260-character limit. Empty for text that is
// not UTF-8.
std::wstring WidePath(const std::string& path);
// UTF-8 text as UTF-16, as it is; empty for text that is not UTF-8.
std::wstring WideName(const std::string& text);
// The name made absolute in the \\?\ form, whatever its length.
std::wstring LongWidePath(const std::string& path);
// A name the system gave back, as UTF-8.
std::string Utf8Name(const wchar_t* name);
std::string Utf8Name(const std::wstring& name);
// The C library's error number for a Windows error code (GetLastError).
int ErrorNumberOf(unsigned long windowsError);

}  // namespace zun::fs
