// The language is re-applied on every paint: a language file is read and parsed once, and
// again only when it has changed on disk.
#include "lang_sandbox.h"
#include "test_windows.h"

#include "zun/localisation/ini_file.h"
#include "zun/localisation/language_file_cache.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

namespace zun::test {
namespace {

QByteArray Body(const QByteArray& caption, const QByteArray& message)
{
    return LanguageFileBytes("EASTEUROPE_CHARSET",
                             "[Language]\r\nLang=Polski\r\nAbbr=pl\r\n[MainForm]\r\n"
                             "MainForm.bUpdate.Caption="
                                 + caption + "\r\n[OTHER]\r\nstrUpddateOk=" + message + "\r\n");
}

const QDateTime kYesterday = QDateTime::currentDateTimeUtc().addDays(-1);

class LanguageFileRereading : public testing::Test {
protected:
    void Paint() { lg->ReapplyCurrentLanguage(w.form); }

    LangSandbox sandbox;
    std::unique_ptr<TELanguage> lg = sandbox.MakeLanguage();
    MainFormLike w;
};

TEST_F(LanguageFileRereading, PaintsOfEveryWindowShareOneReadOfTheFile)
{
    sandbox.WriteLanguageFile(QStringLiteral("Polski.lng"), Body("Aktualizuj", "Gotowe."));
    const std::uint64_t before = LanguageFileReadCount();
    lg->SelectLanguage(w.form, QStringLiteral("Polski"));
    const std::unique_ptr<TELanguage> dialogLg = sandbox.MakeLanguage();
    MainFormLike dialog;
    for (int paint = 0; paint < 5; ++paint) {
        Paint();
        dialogLg->ReapplyCurrentLanguage(dialog.form);
    }
    EXPECT_EQ(LanguageFileReadCount() - before, 1u);
    EXPECT_EQ(dialog.bUpdate.text(), QStringLiteral("Aktualizuj"));
    EXPECT_EQ(dialogLg->LookupText(QStringLiteral("strUpddateOk"), {}), QStringLiteral("Gotowe."));
}

TEST_F(LanguageFileRereading, ALanguageNamedInOtherLettersIsFoundOnce)
{
    sandbox.WriteLanguageFile(QStringLiteral("Polski.lng"), Body("Aktualizuj", "Gotowe."));
    const std::uint64_t before = LanguageFileReadCount();
    for (int paint = 0; paint < 3; ++paint) {
        lg->SelectLanguage(w.form, QStringLiteral("POLSKI"));
    }
    EXPECT_EQ(LanguageFileReadCount() - before, 1u);
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Aktualizuj"));
}

// A change to the file shows at the next paint, whether its size changes or only its time.
struct EditCase {
    const char* name;
    QByteArray caption;
    QByteArray message;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class LanguageFileEdits : public LanguageFileRereading, public testing::WithParamInterface<EditCase> {};

TEST_P(LanguageFileEdits, ArePickedUpAtTheNextPaint)
{
    const EditCase& c = GetParam();
    const QString path =
        sandbox.WriteLanguageFile(QStringLiteral("Polski.lng"), Body("Aktualizuj", "Gotowe."));
    ASSERT_TRUE(BackdateFile(path, kYesterday));  // the edit below gets a time of its own
    lg->SelectLanguage(w.form, QStringLiteral("Polski"));
    Paint();
    ASSERT_EQ(w.bUpdate.text(), QStringLiteral("Aktualizuj"));

    sandbox.WriteLanguageFile(QStringLiteral("Polski.lng"), Body(c.caption, c.message));
    const std::uint64_t before = LanguageFileReadCount();
    Paint();
    Paint();
    EXPECT_EQ(LanguageFileReadCount() - before, 1u);
    EXPECT_EQ(w.bUpdate.text(), QString::fromLatin1(c.caption));
    EXPECT_EQ(lg->LookupText(QStringLiteral("strUpddateOk"), {}), QString::fromLatin1(c.message));
}

INSTANTIATE_TEST_SUITE_P(Edits, LanguageFileEdits,
                         testing::Values(EditCase{"NewSize", "Aktualizuj teraz", "Zrobione."},
                                         EditCase{"SameSize", "Aktualizuj", "Gotowe!"}),
                         [](const testing::TestParamInfo<EditCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(LanguageFileRereading, AFileThatAppearsIsReadWhenItIsNextApplied)
{
    lg->SelectLanguage(w.form, QStringLiteral("Polski"));  // no such file yet
    ASSERT_EQ(w.bUpdate.text(), QStringLiteral("Aktualiz&uj"));
    sandbox.WriteLanguageFile(QStringLiteral("Polski.lng"), Body("Aktualizuj", "Gotowe."));
    lg->SelectLanguage(w.form, QStringLiteral("Polski"));
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Aktualizuj"));
}

TEST_F(LanguageFileRereading, ASettingsFileChangedOnDiskIsWrittenAgainAtTheNextPaint)
{
    sandbox.WriteLanguageFile(QStringLiteral("Polski.lng"), Body("Aktualizuj", "Gotowe."));
    lg->SelectLanguage(w.form, QStringLiteral("Polski"));
    const QByteArray recorded = IniFile(sandbox.BesideSettingsPath()).ReadString("Language", "Lang", {});
    ASSERT_FALSE(recorded.isEmpty());
    Paint();
    sandbox.WriteFile(sandbox.BesideSettingsPath(), "[Config]\r\nCOM=3\r\n");
    Paint();
    EXPECT_EQ(IniFile(sandbox.BesideSettingsPath()).ReadString("Language", "Lang", {}), recorded);
    EXPECT_EQ(IniFile(sandbox.BesideSettingsPath()).ReadInteger("Config", "COM", 0), 3);
    QFile::remove(sandbox.BesideSettingsPath());
    Paint();
    EXPECT_EQ(IniFile(sandbox.BesideSettingsPath()).ReadString("Language", "Lang", {}), recorded);
}

}  // namespace
}  // namespace zun::test
