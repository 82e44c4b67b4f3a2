#include "zun/localisation/language_entry.h"
#include "zun/localisation/language_file_error.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zun {
namespace {

struct SplitCase {
    const char* line;
    const char* windowPart;
    const char* componentPart;
    const char* propertyPart;
    const char* key;
    int itemIndex;
    const char* text;
};

// Test names are read back by CMake, which cannot take "[", "]" or "=" in them.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    for (const char* p = c.line; *p != '\0'; ++p) {
        *os << (*p == '[' ? '(' : *p == ']' ? ')' : *p == '=' ? ' ' : *p);
    }
}

class SplitEntryTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitEntryTable, TakesTheLineApart)
{
    const SplitCase& c = GetParam();
    const LanguageEntry entry = SplitLanguageEntry(QString::fromUtf8(c.line));
    EXPECT_EQ(entry.windowPart, QString::fromUtf8(c.windowPart));
    EXPECT_EQ(entry.componentPart, QString::fromUtf8(c.componentPart));
    EXPECT_EQ(entry.propertyPart, QString::fromUtf8(c.propertyPart));
    EXPECT_EQ(entry.key, QString::fromUtf8(c.key));
    EXPECT_EQ(ItemIndexOf(entry), c.itemIndex);
    EXPECT_EQ(entry.text, QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SplitEntryTable,
    testing::Values(
        SplitCase{"MainForm.bUpdate.Caption=&Update", "MainForm", "bUpdate", "Caption", "bUpdate.Caption", -1,
                  "&Update"},
        SplitCase{"MainForm.Caption=ZUN", "MainForm", "", "Caption", "Caption", -1, "ZUN"},
        SplitCase{"Caption=x", "", "", "Caption", "Caption", -1, "x"},  // no full stop
        SplitCase{"MainForm.cbCom.Items[0]=USB", "MainForm", "cbCom", "Items[0]", "cbCom.Items[0]", 0, "USB"},
        SplitCase{"MainForm.cbCom.Items[12]=", "MainForm", "cbCom", "Items[12]", "cbCom.Items[12]", 12, ""},
        SplitCase{"MainForm.cbCom.Items[]=x", "MainForm", "cbCom", "Items[]", "cbCom.Items[]", -1,
                  "x"},  // empty brackets
        SplitCase{"MainForm.cbCom.Items[3=x", "MainForm", "cbCom", "Items[3", "cbCom.Items[3", -1,
                  "x"},  // no closing bracket
        SplitCase{"MainForm.cbCom.Items]3[=x", "MainForm", "cbCom", "Items]3[", "cbCom.Items]3[", -1,
                  "x"},  // closing before opening
        SplitCase{"MainForm.a.b.Caption=x", "MainForm", "a", "b.Caption", "a.b.Caption", -1, "x"},
        SplitCase{"Prefix.strVersion=Version: ", "Prefix", "", "strVersion", "strVersion", -1, "Version: "},
        SplitCase{"strUpddateOk=a=b", "", "", "strUpddateOk", "strUpddateOk", -1, "a=b"},
        SplitCase{"MainForm.lbDescription.Text=one~~two<br>three", "MainForm", "lbDescription", "Text",
                  "lbDescription.Text", -1, "one\r\ntwo\r\nthree"},
        SplitCase{"OTHER.s=<br><br>x", "OTHER", "", "s", "s", -1, "\r\n\r\nx"},
        SplitCase{"OTHER.s=a~~~b", "OTHER", "", "s", "s", -1, "a\r\n~b"},  // pairs from the left
        SplitCase{"OTHER.s=a~~~~b", "OTHER", "", "s", "s", -1, "a\r\n\r\nb"},
        SplitCase{"OTHER.s=<BR>", "OTHER", "", "s", "s", -1, "<BR>"}));  // case matters

TEST(SplitEntry, AnIndexThatIsNoWholeNumberIsAConversionError)
{
    for (const char* line : {"MainForm.cbCom.Items[x]=a", "MainForm.cbCom.Items[1.5]=a",
                             "MainForm.cbCom.Items[99999999999]=a"}) {
        const LanguageEntry entry = SplitLanguageEntry(QString::fromUtf8(line));
        EXPECT_THROW(ItemIndexOf(entry), LanguageFileError) << line;
    }
}

}  // namespace
}  // namespace zun
