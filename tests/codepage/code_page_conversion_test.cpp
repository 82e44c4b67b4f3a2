// The one conversion that package names and language texts share.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "zun/codepage/code_page_conversion.h"

namespace zun::codepage {
namespace {

struct ConversionCase {
    const char* label;
    const char* to;
    const char* from;
    std::string text;
    std::optional<std::string> expected;  // nothing: the text cannot be converted whole
};
void PrintTo(const ConversionCase& value, std::ostream* out)
{
    *out << value.label;
}

class Conversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversions, GiveTheWholeTextOrNothing)
{
    const ConversionCase& c = GetParam();
    const std::optional<Conversion> conversion = Conversion::Open(c.to, c.from);
    ASSERT_TRUE(conversion.has_value());
    EXPECT_EQ(conversion->Convert(c.text), c.expected);
    // Each conversion starts afresh, whatever the one before left in the converter.
    EXPECT_EQ(conversion->Convert(c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Conversions,
    ::testing::Values(
        ConversionCase{"PolishFromCp1250", "UTF-8", "CP1250", "\xB3\xF3\x64\x9F", std::string("łódź")},
        ConversionCase{"PolishToCp1250", "CP1250", "UTF-8", "łódź", std::string("\xB3\xF3\x64\x9F")},
        // these converters hold the last letter back until the end is flushed
        ConversionCase{"HebrewFromCp1255", "UTF-8", "CP1255", "\xF9\xEC\xE5\xED", std::string("שלום")},
        ConversionCase{"HebrewToCp1255", "CP1255", "UTF-8", "שלום", std::string("\xF9\xEC\xE5\xED")},
        ConversionCase{"VietnameseFromCp1258", "UTF-8", "CP1258", "Ti\xEA\xECng Vi\xEA\xF2t",
                       std::string("Tiếng Việt")},
        ConversionCase{"VietnameseToCp1258", "CP1258", "UTF-8", "Tiếng Việt",
                       std::string("Ti\xEA\xECng Vi\xEA\xF2t")},
        ConversionCase{"Empty", "UTF-8", "CP1255", "", std::string()},
        // the language files name Mac Roman by iconv's name
        ConversionCase{"MacRomanByName", "UTF-8", "MACINTOSH", "caf\x8E", std::string("café")},
        // longer than one round of the converter's output
        ConversionCase{"Long", "UTF-8", "CP1250", std::string(5000, '\xB3'),
                       [] {
                           std::string text;
                           for (int i = 0; i < 5000; ++i)
                               text += "ł";
                           return std::optional<std::string>(text);
                       }()},
        ConversionCase{"UndefinedByte", "UTF-8", "CP1252", "a\x81z", std::nullopt},
        // and the characters Windows' tables give undefined bytes are no text of the code page
        ConversionCase{"UndefinedCharacter", "CP1252", "UTF-8", "a\u0081z", std::nullopt},
        ConversionCase{"LetterTheCodePageLacks", "CP1250", "UTF-8", "日本", std::nullopt},
        ConversionCase{"CutOffLeadByte", "UTF-8", "CP932", "\x82\xA0\x82", std::nullopt}),
    [](const ::testing::TestParamInfo<ConversionCase>& row) { return std::string(row.param.label); });

TEST(Conversion, ReplacesEachByteThatCannotBeConvertedAndKeepsHeldBackLetters)
{
    const auto cp1252 = Conversion::Open("UTF-8", "CP1252");
    ASSERT_TRUE(cp1252.has_value());
    EXPECT_EQ(cp1252->ConvertReplacing("a\x81\x81z", "?"), "a??z");
    const auto cp932 = Conversion::Open("UTF-8", "CP932");
    ASSERT_TRUE(cp932.has_value());
    EXPECT_EQ(cp932->ConvertReplacing("\x82\xA0\x82", "?"), "\xE3\x81\x82?");
    // The letter before a bad byte is one a CP1255 converter holds back.
    const auto cp1255 = Conversion::Open("UTF-8", "CP1255");
    ASSERT_TRUE(cp1255.has_value());
    EXPECT_EQ(cp1255->ConvertReplacing("\xF9\xFF\xEC", "?"), "ש?ל");
}

TEST(Conversion, AnUnknownEncodingCannotBeOpened)
{
    EXPECT_FALSE(Conversion::Open("UTF-8", "CP99999").has_value());
    EXPECT_FALSE(Conversion::Open("NO-SUCH-ENCODING", "UTF-8").has_value());
}

TEST(Conversion, AMovedConversionKeepsConverting)
{
    std::optional<Conversion> opened = Conversion::Open("UTF-8", "CP1250");
    ASSERT_TRUE(opened.has_value());
    Conversion moved = std::move(*opened);
    opened.reset();
    EXPECT_EQ(moved.Convert("\xB3"), std::string("ł"));
    std::optional<Conversion> other = Conversion::Open("UTF-8", "CP1255");
    ASSERT_TRUE(other.has_value());
    moved = std::move(*other);
    EXPECT_EQ(moved.Convert("\xF9"), std::string("ש"));
}

}  // namespace
}  // namespace zun::codepage
