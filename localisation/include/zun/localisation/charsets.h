#pragma once

#include <QByteArray>

namespace zun {

// Windows GDI character-set numbers, as language files name them in [Font] CharSet.
inline constexpr int kAnsiCharset = 0;
inline constexpr int kDefaultCharset = 1;
inline constexpr int kEastEuropeCharset = 238;
inline constexpr int kRussianCharset = 204;

// Code page 65001: the file is UTF-8 (it begins with a byte-order mark).
inline constexpr int kUtf8CodePage = 65001;

// The number of a character-set name such as "EASTEUROPE_CHARSET", in any letter case;
// a name that is not in the table gives DEFAULT_CHARSET (1).
int CharsetFromName(const QByteArray& name);

// The code page in which texts of a character set are written. DEFAULT_CHARSET means the
// system's ANSI code page (see AnsiCodePage).
int CodePageOfCharset(int charset);

// The ANSI code page that DEFAULT_CHARSET stands for: 1250 (Central European) unless the
// program sets another one.
int AnsiCodePage();
void SetAnsiCodePage(int codePage);

}  // namespace zun
