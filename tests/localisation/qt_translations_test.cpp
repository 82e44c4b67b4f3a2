// Qt's own texts (dialog buttons, the file dialog) follow the language file applied last.
#include "lang_sandbox.h"
#include "test_windows.h"

#include "zun/localisation/qt_translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zun::test {
namespace {

QString Shipped(const char* name)
{
    return QStringLiteral(ZUN_LANG_SOURCE_DIR "/") + QLatin1String(name);
}

QString QtCancel()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

QString QtLookIn()
{
    return QCoreApplication::translate("QFileDialog", "Look in:");
}

class QtTranslations : public testing::Test {
protected:
    void SetUp() override
    {
        QFile::copy(Shipped("English.lng"), sandbox.LangFolder() + QLatin1String("English.lng"));
        QFile::copy(Shipped("Polski.lng"), sandbox.LangFolder() + QLatin1String("Polski.lng"));
    }
    void TearDown() override { FollowQtTranslations(QString()); }  // English for the tests after

    LangSandbox sandbox;
    std::unique_ptr<TELanguage> lg = sandbox.MakeLanguage();
    MainFormLike w;
};

TEST_F(QtTranslations, FollowTheAppliedLanguageFile)
{
    if (!QFile::exists(QtTranslationsFolder() + QLatin1String("/qtbase_pl.qm"))) {
        GTEST_SKIP() << "Qt's Polish translation is not installed (" << QtTranslationsFolder().toStdString()
                     << "/qtbase_pl.qm, Debian package qt6-translations-l10n)";
    }
    struct Step {
        const char* language;
        const char* cancel;
        const char* lookIn;
    };
    const Step steps[] = {
        {"Polski", "Anuluj", "Szukaj w:"},
        {"English", "Cancel", "Look in:"},
        {"Polski", "Anuluj", "Szukaj w:"},
    };
    for (const Step& step : steps) {
        lg->SelectLanguage(w.form, QString::fromLatin1(step.language));
        lg->ReapplyCurrentLanguage(w.form);  // a paint keeps them
        EXPECT_EQ(QtCancel(), QString::fromUtf8(step.cancel)) << step.language;
        EXPECT_EQ(QtLookIn(), QString::fromUtf8(step.lookIn)) << step.language;
    }
    EXPECT_EQ(InstalledQtTranslation(), QStringLiteral("pl"));
}

TEST_F(QtTranslations, WithoutQtsTranslationsQtSpeaksEnglish)
{
    FollowQtTranslations(QStringLiteral("pl"));  // installed when the system has it
    const QTemporaryDir empty;
    FollowQtTranslations(QStringLiteral("pl"), empty.path());
    EXPECT_EQ(QtCancel(), QStringLiteral("Cancel"));
    EXPECT_EQ(QtLookIn(), QStringLiteral("Look in:"));
    EXPECT_TRUE(InstalledQtTranslation().isEmpty());
}

TEST(QtTranslationNames, AreMadeOnlyFromLanguageCodes)
{
    const struct {
        const char* abbreviation;
        const char* name;
    } rows[] = {
        {"pl", "qtbase_pl"},
        {"PL", "qtbase_pl"},
        {"pt-br", "qtbase_pt_BR"},
        {"zh_CN", "qtbase_zh_CN"},
        {"sr_latn", "qtbase_sr_Latn"},
        {"", ""},
        {"x", ""},
        {"../../etc/pl", ""},
        {"x&admin=1#top/../up?", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(QtTranslationName(QString::fromLatin1(row.abbreviation)), QString::fromLatin1(row.name))
            << row.abbreviation;
    }
}

}  // namespace
}  // namespace zun::test
