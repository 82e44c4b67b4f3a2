#include "zun/localisation/charsets.h"

#include <array>

namespace zun {

namespace {

struct CharsetRow {
    const char* name;
    int number;
    int codePage;  // 0: the ANSI code page setting
};

// SYMBOL_CHARSET fonts map bytes straight to glyphs; 1252 keeps every byte readable.
// MAC_CHARSET is Mac Roman (10000), JOHAB Korean Johab (1361), OEM the DOS code page 437.
constexpr std::array<CharsetRow, 19> kCharsets{{
    {"ANSI_CHARSET", 0, 1252},      {"DEFAULT_CHARSET", 1, 0},      {"SYMBOL_CHARSET", 2, 1252},
    {"MAC_CHARSET", 77, 10000},     {"SHIFTJIS_CHARSET", 128, 932}, {"HANGEUL_CHARSET", 129, 949},
    {"JOHAB_CHARSET", 130, 1361},   {"GB2312_CHARSET", 134, 936},   {"CHINESEBIG5_CHARSET", 136, 950},
    {"GREEK_CHARSET", 161, 1253},   {"TURKISH_CHARSET", 162, 1254}, {"VIETNAMESE_CHARSET", 163, 1258},
    {"HEBREW_CHARSET", 177, 1255},  {"ARABIC_CHARSET", 178, 1256},  {"BALTIC_CHARSET", 186, 1257},
    {"RUSSIAN_CHARSET", 204, 1251}, {"THAI_CHARSET", 222, 874},     {"EASTEUROPE_CHARSET", 238, 1250},
    {"OEM_CHARSET", 255, 437},
}};

// The program was made on Central European Windows, where the ANSI code page is 1250.
int gAnsiCodePage = 1250;

}  // namespace

int CharsetFromName(const QByteArray& name)
{
    const QByteArray upper = name.toUpper();
    for (const CharsetRow& row : kCharsets) {
        if (upper == row.name) {
            return row.number;
        }
    }
    return kDefaultCharset;
}

int CodePageOfCharset(int charset)
{
    for (const CharsetRow& row : kCharsets) {
        if (row.number == charset) {
            return row.codePage == 0 ? gAnsiCodePage : row.codePage;
        }
    }
    return gAnsiCodePage;
}

int AnsiCodePage()
{
    return gAnsiCodePage;
}

void SetAnsiCodePage(int codePage)
{
    gAnsiCodePage = codePage;
}

}  // namespace zun
