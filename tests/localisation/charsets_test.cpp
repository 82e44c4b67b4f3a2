#include "zun/localisation/charsets.h"
#include "zun/localisation/text_decoder.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zun {
namespace {

struct CharsetCase {
    const char* name;
    int number;
    int codePage;
};

void PrintTo(const CharsetCase& c, std::ostream* os)
{
    *os << (*c.name == '\0' ? "(empty name)" : c.name);
}

class CharsetTable : public testing::TestWithParam<CharsetCase> {};

TEST_P(CharsetTable, NameGivesNumberAndCodePage)
{
    const CharsetCase& c = GetParam();
    EXPECT_EQ(CharsetFromName(c.name), c.number);
    EXPECT_EQ(CodePageOfCharset(c.number), c.codePage);
    EXPECT_TRUE(TextDecoder(c.codePage).Usable()) << "no converter for code page " << c.codePage;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CharsetTable,
    testing::Values(CharsetCase{"ANSI_CHARSET", 0, 1252}, CharsetCase{"DEFAULT_CHARSET", 1, 1250},
                    CharsetCase{"SYMBOL_CHARSET", 2, 1252}, CharsetCase{"MAC_CHARSET", 77, 10000},
                    CharsetCase{"SHIFTJIS_CHARSET", 128, 932}, CharsetCase{"HANGEUL_CHARSET", 129, 949},
                    CharsetCase{"JOHAB_CHARSET", 130, 1361}, CharsetCase{"GB2312_CHARSET", 134, 936},
                    CharsetCase{"CHINESEBIG5_CHARSET", 136, 950}, CharsetCase{"GREEK_CHARSET", 161, 1253},
                    CharsetCase{"TURKISH_CHARSET", 162, 1254}, CharsetCase{"VIETNAMESE_CHARSET", 163, 1258},
                    CharsetCase{"HEBREW_CHARSET", 177, 1255}, CharsetCase{"ARABIC_CHARSET", 178, 1256},
                    CharsetCase{"BALTIC_CHARSET", 186, 1257}, CharsetCase{"RUSSIAN_CHARSET", 204, 1251},
                    CharsetCase{"THAI_CHARSET", 222, 874}, CharsetCase{"EASTEUROPE_CHARSET", 238, 1250},
                    CharsetCase{"OEM_CHARSET", 255, 437},
                    // any letter case; anything else is DEFAULT_CHARSET
                    CharsetCase{"easteurope_charset", 238, 1250}, CharsetCase{"Russian_Charset", 204, 1251},
                    CharsetCase{"KLINGON_CHARSET", 1, 1250}, CharsetCase{"", 1, 1250}));

TEST(Charsets, DefaultCharsetFollowsTheAnsiCodePageSetting)
{
    SetAnsiCodePage(1252);
    EXPECT_EQ(CodePageOfCharset(kDefaultCharset), 1252);
    EXPECT_EQ(CodePageOfCharset(kEastEuropeCharset), 1250);
    SetAnsiCodePage(1250);
    EXPECT_EQ(CodePageOfCharset(kDefaultCharset), 1250);
}

struct DecodeCase {
    int codePage;
    QByteArray bytes;
    const char* utf8;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << "CP" << c.codePage << " " << c.utf8;
}

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesTheCodePagesLetters)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(TextDecoder(c.codePage).Decode(c.bytes), QString::fromUtf8(c.utf8));
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, Decoding,
    testing::Values(DecodeCase{1250, "J\xEAzyk \xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF", "Język ąćęłńóśźż"},
                    DecodeCase{1251, "\xCE\xE1\xED\xEE\xE2\xE8\xF2\xFC", "Обновить"},
                    DecodeCase{1252, "Caf\xE9 \x80", "Café €"},
                    DecodeCase{1253, "\xC5\xEB\xEB\xE7\xED\xE9\xEA\xDC", "Ελληνικά"},
                    // converters that hold a letter back until they know no combining mark follows
                    DecodeCase{1255, "\xF9\xEC\xE5\xED", "שלום"},
                    DecodeCase{1258, "Ti\xEA\xECng Vi\xEA\xF2t", "Tiếng Việt"},
                    DecodeCase{1258, "Vi\xEA\xF2", "Việ"}, DecodeCase{kUtf8CodePage, "J\xC4\x99zyk", "Język"},
                    // bytes a code page leaves undefined become U+FFFD, the rest is kept
                    DecodeCase{1252, "a\x81z", "a\xEF\xBF\xBDz"},
                    // a double-byte lead byte cut off at the end of the text
                    DecodeCase{932, "\x82\xA0\x82", "\xE3\x81\x82\xEF\xBF\xBD"}));

TEST(Decoding, AnUnknownCodePageKeepsEveryByteAsLatin1)
{
    const TextDecoder decoder(99999);
    EXPECT_FALSE(decoder.Usable());
    EXPECT_EQ(decoder.Decode("\xE9t\xE9"), QString::fromUtf8("été"));
}

}  // namespace
}  // namespace zun
