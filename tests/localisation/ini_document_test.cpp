#include "zun/localisation/ini_document.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zun {
namespace {

const QByteArray kSample = "; settings\r\n"
                           "  [ Config ]  \r\n"
                           "  COM =  3  \r\n"
                           "; inside=1\r\n"
                           "Name=\"  padded  \"\r\n"
                           "Single='x'\r\n"
                           "Eq=a=b\r\n"
                           "com=second\r\n"
                           "NoValue\r\n"
                           "[Language]\r\n"
                           "Lang=C:\\zun\\lang\\English.lng\r\n";

struct LookupCase {
    const char* section;
    const char* key;
    const char* expected;  // nullptr: not found
};

void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.section << "." << c.key;
}

class IniLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(IniLookup, FindsValuesWithoutRegardToCaseAndBlanks)
{
    const LookupCase& c = GetParam();
    const std::optional<QByteArray> value = IniDocument::Parse(kSample).Value(c.section, c.key);
    if (c.expected == nullptr) {
        EXPECT_FALSE(value.has_value());
    } else {
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, QByteArray(c.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, IniLookup,
    testing::Values(LookupCase{"Config", "COM", "3"},  // blanks around names and value
                    LookupCase{"config", "com", "3"},  // letter case; first of a repeated key
                    LookupCase{" CONFIG ", " Com ", "3"},
                    LookupCase{"Config", "Name", "  padded  "},  // quotes keep blanks
                    LookupCase{"Config", "Single", "x"},
                    LookupCase{"Config", "Eq", "a=b"},  // "=" inside the value stays
                    LookupCase{"Config", "NoValue", ""},
                    LookupCase{"Config", "; inside", nullptr},  // comments are no entries
                    LookupCase{"language", "LANG", "C:\\zun\\lang\\English.lng"},
                    LookupCase{"Config", "Lang", nullptr},  // another section's key
                    LookupCase{"Missing", "COM", nullptr}));

TEST(IniDocument, ReadsAValueUpTo2047Characters)
{
    const QByteArray longValue(3000, 'x');
    const IniDocument document = IniDocument::Parse("[OTHER]\nstrLong=" + longValue + "\n");
    EXPECT_EQ(document.ReadString("OTHER", "strLong", "").size(), 2047);
    ASSERT_EQ(document.SectionLines("OTHER").size(), 1);
    EXPECT_EQ(document.SectionLines("OTHER").front(), "strLong=" + QByteArray(2047, 'x'));
}

TEST(IniDocument, SectionLinesFollowTheKeyNamesWithTheirFirstValues)
{
    const IniDocument document = IniDocument::Parse(kSample);
    const QList<QByteArray> expected{"COM=3", "Name=  padded  ", "Single=x", "Eq=a=b", "com=3", "NoValue="};
    EXPECT_EQ(document.SectionLines("CONFIG"), expected);
    EXPECT_TRUE(document.SectionLines("Missing").isEmpty());
}

TEST(IniDocument, SeesOnlyTheKeyNamesThatFitTheBlock)
{
    // 16 names of 1022 bytes take 16 * 1023 = 16368 bytes; with the block's closing byte
    // 15 bytes are left, so a name of 14 bytes still fits and one of 15 does not.
    QByteArray text = "[S]\n";
    for (char c = 'a'; c < 'a' + 16; ++c) {
        text += QByteArray(1022, c) + "=1\n";
    }
    const IniDocument fits = IniDocument::Parse(text + QByteArray(14, 'z') + "=1\n");
    const IniDocument overflows = IniDocument::Parse(text + QByteArray(15, 'z') + "=1\nlast=1\n");
    EXPECT_EQ(fits.KeyNames("S").size(), 17);
    EXPECT_EQ(overflows.KeyNames("S").size(), 16);
    EXPECT_EQ(overflows.SectionLines("S").size(), 16);
    EXPECT_TRUE(overflows.Value("S", "last").has_value());  // a single read still finds it
}

TEST(IniDocument, RemovesAUtf8ByteOrderMark)
{
    const IniDocument document = IniDocument::Parse("\xEF\xBB\xBF[Font]\nCharSet=X\n");
    EXPECT_TRUE(document.HadUtf8Bom());
    EXPECT_EQ(document.ReadString("Font", "CharSet", ""), "X");
}

// The Windows functions read a file line by line whatever ends its lines: CR, LF or CR LF.
struct LineEndCase {
    const char* name;
    QByteArray end;
};

void PrintTo(const LineEndCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniLineEnds : public testing::TestWithParam<LineEndCase> {};

TEST_P(IniLineEnds, EachEndsALine)
{
    const QByteArray e = GetParam().end;
    const IniDocument document = IniDocument::Parse("[Language]" + e + "Lang=Polski" + e + e + "[Font]" + e
                                                    + "CharSet=EASTEUROPE_CHARSET" + e + "Size=8");
    EXPECT_EQ(document.ReadString("Language", "Lang", "?"), "Polski");
    EXPECT_EQ(document.ReadString("Font", "CharSet", "?"), "EASTEUROPE_CHARSET");
    EXPECT_EQ(document.ReadString("Font", "Size", "?"), "8");
    EXPECT_EQ(document.SectionLines("Font"), (QList<QByteArray>{"CharSet=EASTEUROPE_CHARSET", "Size=8"}));
}

TEST_P(IniLineEnds, WrittenLinesFollowTheFilesOwnEnds)
{
    const QByteArray e = GetParam().end;
    const IniDocument document = IniDocument::Parse("[S]" + e + "a=1" + e + "[T]" + e + "x=y");
    EXPECT_EQ(document.WithValue("S", "a", "2"), "[S]" + e + "a=2" + e + "[T]" + e + "x=y" + e);
    EXPECT_EQ(document.WithValue("S", "b", "2"), "[S]" + e + "a=1" + e + "b=2" + e + "[T]" + e + "x=y" + e);
    EXPECT_EQ(document.WithValue("U", "k", "v"),
              "[S]" + e + "a=1" + e + "[T]" + e + "x=y" + e + e + "[U]" + e + "k=v" + e);
}

INSTANTIATE_TEST_SUITE_P(Ends, IniLineEnds,
                         testing::Values(LineEndCase{"Cr", "\r"}, LineEndCase{"Lf", "\n"},
                                         LineEndCase{"CrLf", "\r\n"}),
                         [](const testing::TestParamInfo<LineEndCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(IniDocument, MixedLineEndsAreEachKept)
{
    const IniDocument document = IniDocument::Parse("[S]\ra=1\r\nb=2\n\n\rc=3\r\r\n");
    EXPECT_EQ(document.ReadString("S", "a", "?"), "1");
    EXPECT_EQ(document.ReadString("S", "b", "?"), "2");
    EXPECT_EQ(document.ReadString("S", "c", "?"), "3");
    EXPECT_EQ(document.WithValue("S", "b", "x"), "[S]\ra=1\r\nb=x\n\n\rc=3\r\r\n");
}

struct WriteCase {
    const char* name;
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOneEntryAndKeepsTheRest)
{
    const WriteCase& c = GetParam();
    const std::optional<QByteArray> written =
        IniDocument::Parse(c.before).WithValue(c.section, c.key, c.value);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, IniWrite,
    testing::Values(
        WriteCase{"NewFile", "", "Language", "Lang", "/p/English.lng", "[Language]\nLang=/p/English.lng\n"},
        WriteCase{"ReplacesValueKeepsKeySpellingAndComments",
                  "; c\r\n[Config]\r\nCOM=1\r\n\r\n[language]\r\n LANG = old \r\nx=y\r\n", "Language", "Lang",
                  "new", "; c\r\n[Config]\r\nCOM=1\r\n\r\n[language]\r\nLANG=new\r\nx=y\r\n"},
        WriteCase{"AddsKeyAfterTheSectionsLastEntry", "[Config]\nCOM=1\n\n[Other]\na=b\n", "config", "Extra",
                  "2", "[Config]\nCOM=1\nExtra=2\n\n[Other]\na=b\n"},
        WriteCase{"AddsSectionAtTheEnd", "[Config]\r\nCOM=1", "Language", "Lang", "x",
                  "[Config]\r\nCOM=1\r\n\r\n[Language]\r\nLang=x\r\n"},
        WriteCase{"QuotesBlanksAtEitherEnd", "", "S", "K", " a ", "[S]\nK=\" a \"\n"},
        WriteCase{"KeepsByteOrderMark", "\xEF\xBB\xBF[S]\nK=1\n", "S", "K", "2", "\xEF\xBB\xBF[S]\nK=2\n"}),
    [](const testing::TestParamInfo<WriteCase>& row) { return std::string(row.param.name); });

TEST(IniDocument, RefusesNamesAndValuesThatWouldBreakTheFile)
{
    const IniDocument document = IniDocument::Parse("[S]\nK=1\n");
    EXPECT_FALSE(document.WithValue("S", "K", "a\nb").has_value());
    EXPECT_FALSE(document.WithValue("S", "K", "a\rb").has_value());
    EXPECT_FALSE(document.WithValue("S", "K=1", "x").has_value());
    EXPECT_FALSE(document.WithValue("S]", "K", "x").has_value());
    EXPECT_FALSE(document.WithValue("", "K", "x").has_value());
    EXPECT_FALSE(document.WithValue("S", " ", "x").has_value());
}

TEST(IniDocument, WrittenValuesReadBackUnchanged)
{
    for (const QByteArray& value : {QByteArray(" lead"), QByteArray("trail "), QByteArray("\"q\""),
                                    QByteArray("'"), QByteArray("plain")}) {
        const std::optional<QByteArray> written = IniDocument().WithValue("S", "K", value);
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(IniDocument::Parse(*written).ReadString("S", "K", "?"), value) << value.data();
    }
}

}  // namespace
}  // namespace zun
