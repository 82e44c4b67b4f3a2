// Choosing, recording and re-applying the language: the settings file, the open-file box,
// the creation rule and the language list.
#include "lang_sandbox.h"
#include "test_windows.h"

#include "zun/localisation/ini_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace zun::test {
namespace {

const QByteArray kEnglish = LanguageFileBytes(
    "ANSI_CHARSET",
    "[Language]\r\nLang=English\r\nAbbr=en\r\n[MainForm]\r\nMainForm.bUpdate.Caption=&Update\r\n");
const QByteArray kPolski = LanguageFileBytes(
    "EASTEUROPE_CHARSET",
    "[Language]\r\nLang=Polski\r\nAbbr=pl\r\n[MainForm]\r\nMainForm.bUpdate.Caption=Aktualizuj\r\n");

class LanguageSettings : public testing::Test {
protected:
    QByteArray RecordedLang(const QString& settingsPath) const
    {
        return IniFile(settingsPath).ReadString("Language", "Lang", "<none>");
    }

    LangSandbox sandbox;
    std::unique_ptr<TELanguage> lg = sandbox.MakeLanguage();
    MainFormLike w;
};

TEST_F(LanguageSettings, FoldersFollowTheProgram)
{
    EXPECT_EQ(lg->LanguageFolder(), sandbox.LangFolder());
    EXPECT_EQ(lg->SettingsFileName(), sandbox.BesideSettingsPath());
}

TEST_F(LanguageSettings, SelectLanguageRecordsAndAppliesTheNamedFile)
{
    sandbox.WriteLanguageFile(QStringLiteral("English.lng"), kEnglish);
    lg->SelectLanguage(w.form, CurrentLanguage);  // "english" finds English.lng
    const QString expected = sandbox.LangFolder() + QLatin1String("english.lng");
    EXPECT_EQ(lg->LangFile(), expected);
    EXPECT_EQ(RecordedLang(sandbox.BesideSettingsPath()), QFile::encodeName(expected));
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("&Update"));
    EXPECT_EQ(CurrentLanguage, QStringLiteral("English"));
}

TEST_F(LanguageSettings, RepaintingWritesNothingWhenTheSettingIsUnchanged)
{
    sandbox.WriteLanguageFile(QStringLiteral("English.lng"), kEnglish);
    sandbox.WriteFile(sandbox.BesideSettingsPath(), "[Config]\nCOM=3\n");
    lg->SelectLanguage(w.form, QStringLiteral("English"));
    const QByteArray written = LangSandbox::ReadFile(sandbox.BesideSettingsPath());
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-1);
    ASSERT_TRUE(BackdateFile(sandbox.BesideSettingsPath(), old));
    for (int paint = 0; paint < 5; ++paint) {
        lg->SelectLanguage(w.form, CurrentLanguage);
    }
    EXPECT_EQ(QFileInfo(sandbox.BesideSettingsPath()).lastModified().toUTC(), old);
    EXPECT_EQ(LangSandbox::ReadFile(sandbox.BesideSettingsPath()), written);
    EXPECT_TRUE(written.startsWith("[Config]\nCOM=3\n"));  // the port entry is kept
}

TEST_F(LanguageSettings, AnUnwritableSettingsFileStopsBeforeTranslating)
{
    sandbox.WriteLanguageFile(QStringLiteral("English.lng"), kEnglish);
    ASSERT_TRUE(QDir().mkpath(sandbox.BesideSettingsPath()));  // a folder where the file belongs
    try {
        lg->SelectLanguage(w.form, QStringLiteral("English"));
        FAIL() << "no error";
    } catch (const IniWriteError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Unable to write to ") + sandbox.BesideSettingsPath());
    }
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Aktualiz&uj"));
}

TEST_F(LanguageSettings, ReapplyingOnPaintReportsAnUnwritableSettingsFileOnce)
{
    sandbox.WriteLanguageFile(QStringLiteral("English.lng"), kEnglish);
    ASSERT_TRUE(QDir().mkpath(sandbox.BesideSettingsPath()));  // a folder where the file belongs
    for (int paint = 0; paint < 3; ++paint) {
        EXPECT_NO_THROW(lg->ReapplyCurrentLanguage(w.form));
    }
    EXPECT_EQ(sandbox.errors->messages,
              QStringList{QStringLiteral("Unable to write to ") + sandbox.BesideSettingsPath()});
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Aktualiz&uj"));  // stopped before translating

    ASSERT_TRUE(QDir().rmdir(sandbox.BesideSettingsPath()));
    lg->ReapplyCurrentLanguage(w.form);
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("&Update"));
    EXPECT_EQ(RecordedLang(sandbox.BesideSettingsPath()),
              QFile::encodeName(sandbox.LangFolder() + QLatin1String("english.lng")));
    EXPECT_EQ(sandbox.errors->messages.size(), 1);
}

TEST_F(LanguageSettings, AnUnwritableProgramFolderMovesTheSettingsToTheUserFolder)
{
    sandbox.programFolderWritable = false;
    sandbox.WriteLanguageFile(QStringLiteral("English.lng"), kEnglish);
    const QString userSettings = sandbox.ConfigFolder() + QLatin1String("/ZUNProgrammer.ini");
    EXPECT_EQ(lg->SettingsFileName(), userSettings);
    lg->SelectLanguage(w.form, QStringLiteral("English"));
    EXPECT_FALSE(QFileInfo::exists(sandbox.BesideSettingsPath()));
    EXPECT_EQ(RecordedLang(userSettings), QFile::encodeName(sandbox.LangFolder() + "English.lng"));

    // The next window's creation rule finds that file and does not ask again.
    MainFormLike next;
    sandbox.MakeLanguage()->ApplyCreationRule(next.form);
    EXPECT_TRUE(sandbox.chooser->askedFolders.isEmpty());
    EXPECT_EQ(next.bUpdate.text(), QStringLiteral("&Update"));
}

TEST_F(LanguageSettings, CancellingTheOpenFileBoxChangesNothing)
{
    lg->ChooseLanguageFile(w.form);
    ASSERT_EQ(sandbox.chooser->askedFolders.size(), 1);
    EXPECT_EQ(sandbox.chooser->askedFolders.front(), sandbox.LangFolder());
    EXPECT_EQ(sandbox.chooser->askedFilters.front(), QStringLiteral("Language Files |*.lng"));
    EXPECT_FALSE(QFileInfo::exists(sandbox.BesideSettingsPath()));
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Aktualiz&uj"));
    EXPECT_TRUE(lg->LangFile().isEmpty());
}

TEST_F(LanguageSettings, AFileChosenElsewhereIsAppliedOnceAndThenLookedUpByName)
{
    const QString elsewhere = sandbox.WriteFile(sandbox.ConfigFolder() + "/x/Polski.lng", kPolski);
    sandbox.WriteLanguageFile(QStringLiteral("English.lng"), kEnglish);
    sandbox.chooser->answers.append(elsewhere);
    lg->ChooseLanguageFile(w.form);
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Aktualizuj"));
    EXPECT_EQ(RecordedLang(sandbox.BesideSettingsPath()), QFile::encodeName(elsewhere));

    lg->SelectLanguage(w.form, CurrentLanguage);  // the next paint
    EXPECT_EQ(lg->LangFile(), sandbox.LangFolder() + QLatin1String("Polski.lng"));
    EXPECT_EQ(w.window.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(w.form.WindowCharset(), 1);  // lang/Polski.lng does not exist
}

TEST_F(LanguageSettings, ALangDifferentFromTheBaseNameFallsBackToEnglishAtTheNextStart)
{
    sandbox.WriteLanguageFile(QStringLiteral("English.lng"), kEnglish);
    const QString deutsch = sandbox.WriteLanguageFile(
        QStringLiteral("Deutsch.lng"),
        LanguageFileBytes("ANSI_CHARSET",
                          "[Language]\r\nLang=German\r\n[Font]\r\nSize=10\r\n"
                          "[MainForm]\r\nMainForm.bUpdate.Caption=Aktualisieren\r\n"));
    sandbox.chooser->answers.append(deutsch);
    lg->ApplyCreationRule(w.form);  // no settings file yet: the user is asked
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Aktualisieren"));
    EXPECT_EQ(w.window.font().pointSize(), 10);

    lg->SelectLanguage(w.form, CurrentLanguage);  // repaint looks for lang/German.lng
    EXPECT_EQ(w.window.font().pointSize(), 8);
    EXPECT_EQ(RecordedLang(sandbox.BesideSettingsPath()),
              QFile::encodeName(sandbox.LangFolder() + "German.lng"));

    MainFormLike nextStart;
    std::unique_ptr<TELanguage> next = sandbox.MakeLanguage();
    next->ApplyCreationRule(nextStart.form);
    EXPECT_EQ(next->LangFile(), sandbox.LangFolder() + QLatin1String("English.lng"));
    EXPECT_EQ(nextStart.bUpdate.text(), QStringLiteral("&Update"));
    EXPECT_EQ(RecordedLang(sandbox.BesideSettingsPath()),
              QFile::encodeName(sandbox.LangFolder() + "English.lng"));
    EXPECT_EQ(sandbox.chooser->askedFolders.size(), 1);
}

TEST_F(LanguageSettings, AFirstRunCancelledEverywhereAppliesEnglishAtTheFirstPaint)
{
    sandbox.WriteLanguageFile(QStringLiteral("English.lng"), kEnglish);
    // Main window, language dialog and about window are created before anything is painted.
    MainFormLike dialog;
    MainFormLike about;
    std::unique_ptr<TELanguage> dialogLg = sandbox.MakeLanguage();
    std::unique_ptr<TELanguage> aboutLg = sandbox.MakeLanguage();
    lg->ApplyCreationRule(w.form);
    dialogLg->ApplyCreationRule(dialog.form);
    aboutLg->ApplyCreationRule(about.form);
    EXPECT_EQ(sandbox.chooser->askedFolders.size(), 3);
    EXPECT_FALSE(QFileInfo::exists(sandbox.BesideSettingsPath()));
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Aktualiz&uj"));

    lg->ReapplyCurrentLanguage(w.form);  // the main window's first paint
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("&Update"));
    EXPECT_EQ(RecordedLang(sandbox.BesideSettingsPath()),
              QFile::encodeName(sandbox.LangFolder() + QLatin1String("english.lng")));

    MainFormLike later;  // a window created now finds the settings file and does not ask
    sandbox.MakeLanguage()->ApplyCreationRule(later.form);
    EXPECT_EQ(sandbox.chooser->askedFolders.size(), 3);
    EXPECT_EQ(later.bUpdate.text(), QStringLiteral("&Update"));
    EXPECT_TRUE(sandbox.errors->messages.isEmpty());
}

TEST_F(LanguageSettings, LoadLanguageSettingAppliesTheRecordedFile)
{
    const QString polski = sandbox.WriteLanguageFile(QStringLiteral("Polski.lng"), kPolski);
    sandbox.WriteFile(sandbox.BesideSettingsPath(),
                      "[Config]\nCOM=2\n[Language]\nLang=" + QFile::encodeName(polski) + "\n");
    lg->LoadLanguageSetting(w.form);
    EXPECT_EQ(lg->LangFile(), polski);
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Aktualizuj"));
    EXPECT_EQ(IniFile(sandbox.BesideSettingsPath()).ReadInteger("Config", "COM", 1), 2);
}

TEST_F(LanguageSettings, ListLanguagesAppendsTheLanguageFilesByName)
{
    sandbox.WriteLanguageFile(QStringLiteral("Polski.lng"), kPolski);
    sandbox.WriteLanguageFile(QStringLiteral("English.lng"), kEnglish);
    sandbox.WriteLanguageFile(QStringLiteral("shout.LNG"), kEnglish);
    sandbox.WriteLanguageFile(QStringLiteral("notes.txt"), "x");
    sandbox.WriteLanguageFile(QStringLiteral(".hidden.lng"), kEnglish);
    QDir().mkpath(sandbox.LangFolder() + QLatin1String("folder.lng"));
    QStringList list{QStringLiteral("kept")};
    lg->ListLanguages(list);
    EXPECT_EQ(list,
              (QStringList{QStringLiteral("kept"), QStringLiteral(".hidden"), QStringLiteral("English"),
                           QStringLiteral("Polski"), QStringLiteral("shout")}));
}

TEST_F(LanguageSettings, AnEmptyLanguageFolderListsNothing)
{
    QStringList list;
    lg->ListLanguages(list);
    EXPECT_TRUE(list.isEmpty());
}

}  // namespace
}  // namespace zun::test
