// The one rule by which every program shows text that came from outside (a stored name, a file
// name, a port name, an argument) on a terminal or in a box.
#include <gtest/gtest.h>

#include <string>

#include "archive_test_support.h"
#include "zun/archive/archive_error.h"

namespace zun::test {
namespace {

struct ShownCase {
    const char* label;
    std::string text;
    std::string shown;
};
void PrintTo(const ShownCase& value, std::ostream* out)
{
    *out << value.label;
}

class Shown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(Shown, EscapesEveryControlAndNothingElse)
{
    EXPECT_EQ(ShownText(GetParam().text), GetParam().shown) << ShownBytes(GetParam().text);
    // What is shown once stays as it is when it is shown again.
    EXPECT_EQ(ShownText(GetParam().shown), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Shown,
    ::testing::Values(
        ShownCase{"Plain", "pilot 2.eep", "pilot 2.eep"},
        ShownCase{"PolishLetters", "zażółć gęślą jaźń ŻÓŁW.eep", "zażółć gęślą jaźń ŻÓŁW.eep"},
        ShownCase{"Escape", "a\x1b[2Jb", "a\\x1B[2Jb"},
        ShownCase{"TitleSequence", "/dev/\x1b]0;X\x07", "/dev/\\x1B]0;X\\x07"},
        ShownCase{"LineBreaks", "x\r\ny\tz", "x\\x0D\\x0Ay\\x09z"}, ShownCase{"Delete", "a\x7f", "a\\x7F"},
        ShownCase{"C1AsUtf8",
                  "x\xc2\x9b"
                  "31m",
                  "x\\xC2\\x9B31m"},
        ShownCase{"C1ByteAlone",
                  "x\x9b"
                  "31m.eez",
                  "x\\x9B31m.eez"},
        ShownCase{"FirstAndLastC1Bytes", "\x80\x9f", "\\x80\\x9F"},
        ShownCase{"NoBreakSpaceAsUtf8",
                  "a\xc2\xa0"
                  "b",
                  "a\xc2\xa0"
                  "b"},
        // U+201B and U+1F600: their continuation bytes lie in 0x80-0x9F, yet they are characters.
        ShownCase{"ContinuationBytesOfCharacters", "\xe2\x80\x9b \xf0\x9f\x98\x80",
                  "\xe2\x80\x9b \xf0\x9f\x98\x80"},
        ShownCase{"CutSequence", "\xe2\x80", "\xe2\\x80"},
        ShownCase{"OverlongEscape", "\xc0\x9b", "\xc0\\x9B"},
        ShownCase{"Surrogate", "\xed\xa0\x80", "\xed\xa0\\x80"},
        ShownCase{"BeyondUnicode", "\xf4\x90\x80\x80", "\xf4\\x90\\x80\\x80"},
        // A single-byte code page's letters (CP1250's ą, ś) are no controls.
        ShownCase{"CodePageLetters", "\xb9\x9c", "\xb9\\x9C"},
        ShownCase{"Nul", std::string("a\0b", 3), "a\\x00b"}),
    LabelOf());

}  // namespace
}  // namespace zun::test
