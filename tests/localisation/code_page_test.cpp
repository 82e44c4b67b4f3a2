// Language files in the code page of their character set, and UTF-8 files with a mark.
#include "lang_sandbox.h"
#include "test_windows.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

namespace zun::test {
namespace {

struct CodePageCase {
    const char* name;
    QByteArray file;
    const char* language;
    int charset;
    const char* caption;  // of bUpdate
    const char* message;  // strUpddateOk
};

void PrintTo(const CodePageCase& c, std::ostream* os)
{
    *os << c.name;
}

class CodePageFiles : public testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageFiles, KeepTheirLettersIntact)
{
    const CodePageCase& c = GetParam();
    LangSandbox sandbox;
    MainFormLike w;
    const std::unique_ptr<TELanguage> lg = sandbox.MakeLanguage();
    lg->TranslateForm(w.form, sandbox.WriteLanguageFile(QStringLiteral("X.lng"), c.file));
    EXPECT_EQ(CurrentLanguage, QString::fromUtf8(c.language));
    EXPECT_EQ(CurrentCharset, c.charset);
    EXPECT_EQ(w.form.WindowCharset(), c.charset);
    EXPECT_EQ(w.bUpdate.text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(lg->LookupText(QStringLiteral("strUpddateOk"), QString()), QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Files, CodePageFiles,
    testing::Values(
        CodePageCase{"PolishCp1250",
                     "[Language]\r\nLang=Polski\r\n[Font]\r\nCharSet=EASTEUROPE_CHARSET\r\n"
                     "[MainForm]\r\nMainForm.bUpdate.Caption=J\xEAzyk\r\n"
                     "[OTHER]\r\nstrUpddateOk=Aktualizacja zako\xF1"
                     "czona powodzeniem.\r\n",
                     "Polski", 238, "Język", "Aktualizacja zakończona powodzeniem."},
        CodePageCase{"RussianCp1251",
                     "[Language]\r\nLang=\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\nAbbr=ru\r\n"
                     "[Font]\r\nCharSet=RUSSIAN_CHARSET\r\n"
                     "[MainForm]\r\nMainForm.bUpdate.Caption=\xCE\xE1\xED\xEE\xE2\xE8\xF2\xFC\r\n"
                     "[OTHER]\r\nstrUpddateOk=\xCE\xE1\xED\xEE\xE2\xEB\xE5\xED\xE8\xE5 "
                     "\xE7\xE0\xE2\xE5\xF0\xF8\xE5\xED\xEE.\r\n",
                     "Русский", 204, "Обновить", "Обновление завершено."},
        // A byte-order mark makes the file UTF-8 whatever its CharSet says.
        CodePageCase{"Utf8WithByteOrderMark",
                     "\xEF\xBB\xBF[Language]\r\nLang=Polski\r\n[Font]\r\nCharSet=EASTEUROPE_CHARSET\r\n"
                     "[MainForm]\r\nMainForm.bUpdate.Caption=J\xC4\x99zyk\r\n"
                     "[OTHER]\r\nstrUpddateOk=Gr\xC3\xBC\xC3\x9F"
                     "e \xD0\x9C\xD0\xB8\xD1\x80\r\n",
                     "Polski", 238, "Język", "Grüße Мир"},
        // DEFAULT_CHARSET reads in the ANSI code page, Central European by default.
        CodePageCase{"DefaultCharsetIsCp1250",
                     "[Language]\r\nLang=Polski\r\n[MainForm]\r\nMainForm.bUpdate.Caption=\xA3\xF3"
                     "d\x9F\r\n"
                     "[OTHER]\r\nstrUpddateOk=\xAF\xF3\xB3w\r\n",
                     "Polski", 1, "Łódź", "Żółw"}),
    [](const testing::TestParamInfo<CodePageCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zun::test
