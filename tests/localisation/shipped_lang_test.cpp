// The language files shipped in lang/: complete, in their code pages, in the file syntax.
#include "lang_sandbox.h"

#include "zun/localisation/charsets.h"
#include "zun/localisation/ini_file.h"
#include "zun/localisation/language_entry.h"
#include "zun/localisation/qt_translatable_window.h"
#include "zun/localisation/text_decoder.h"

#include <QFile>
#include <QLabel>
#include <QMap>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

namespace zun::test {
namespace {

QString Shipped(const char* name)
{
    return QStringLiteral(ZUN_LANG_SOURCE_DIR "/") + QLatin1String(name);
}

// The built-in texts of the messages, as the program shows them without a language file.
const QMap<QString, QString>& BuiltInOtherTexts()
{
    static const QMap<QString, QString> texts{
        {QStringLiteral("strVersion"), QStringLiteral("Wersja: ")},
        {QStringLiteral("strErrFile"), QStringLiteral("Brak pliku: ")},
        {QStringLiteral("strUpddateOk"), QStringLiteral("Aktualizacja zakończona powodzeniem.")},
        {QStringLiteral("strUpddatePort"),
         QStringLiteral("Błąd otwarcia portu: %s. Proponowane rozwiązania:\r\n\r\n1. Wybierz inny "
                        "numer portu do którego podłączono programator,\r\n2. Sprawdź połączenie "
                        "programatora z komputerem,\r\n3. Zainstaluj najnowsze sterowniki dla portu: %s.")},
        {QStringLiteral("strUpddateInit"),
         QStringLiteral("Błąd inicjalizacji interfejsu. Proponowane rozwiązania:\r\n\r\n1. Sprawdź "
                        "sposób włożenia baterii,\r\n2. Wymień baterie w pilocie na nowe.")},
        {QStringLiteral("strUpddateMem"),
         QStringLiteral("Błąd zapisu pamięci. Proponowane rozwiązania:\r\n\r\n1. Sprawdź połączenie "
                        "programatora z pilotem,\r\n2. Sprawdź połączenie programatora z "
                        "komputerem,\r\n3. Sprawdź sposób włożenia baterii,\r\n4. Wymień baterie w "
                        "pilocie na nowe.")},
        {QStringLiteral("strFileIncor"), QStringLiteral("Niewłaściwy format pliku")},
    };
    return texts;
}

// Component names of the translated windows, and the text properties the files may use.
const QMap<QString, QSet<QString>>& WindowComponents()
{
    static const QMap<QString, QSet<QString>> components{
        {QStringLiteral("MainForm"),
         {"lbCom", "cbCom", "mmFile", "mOpenFile", "mCloseFile", "mUpdate", "mSearch", "mPrint",
          "mPrintSetup", "mClose", "mmLanguage", "mmHelp", "mHelp", "mAbout", "ToolButton1",
          "ToolButton3", "ToolButton4", "ToolButton5", "ToolButton6", "ToolButton9", "ToolButton10",
          "TabSheet1", "TabSheet2", "lbDescription", "bUpdate", "bInstruction", "lbVer",
          "GroupBox1", "Label1", "Label2", "Label3", "btnCompress", "btnUnCompress"}},
        {QStringLiteral("KonfForm"), {"gbLanguage", "lbLang", "OKButton"}},
        {QStringLiteral("AboutBox"), {"ProgramName", "ProgramDesc", "OKButton"}},
    };
    return components;
}

class ShippedLanguageFile : public testing::TestWithParam<const char*> {
protected:
    IniDocument document = IniFile(Shipped(GetParam())).Load();
    TextDecoder decoder{CodePageOfCharset(CharsetFromName(document.ReadString("Font", "CharSet", "")))};

    QStringList Lines(const QString& section) const
    {
        QStringList lines;
        for (const QByteArray& line : document.SectionLines(section.toLatin1())) {
            lines.append(decoder.Decode(line));
        }
        return lines;
    }
};

TEST_P(ShippedLanguageFile, HasEveryMessageWithTheSamePlaceholders)
{
    QMap<QString, QString> texts;
    for (const QString& line : Lines(QStringLiteral("OTHER"))) {
        const LanguageEntry entry = SplitLanguageEntry(line);
        texts.insert(entry.key, entry.text);
    }
    for (auto builtIn = BuiltInOtherTexts().begin(); builtIn != BuiltInOtherTexts().end(); ++builtIn) {
        ASSERT_TRUE(texts.contains(builtIn.key())) << builtIn.key().toStdString();
        const QString& text = texts[builtIn.key()];
        EXPECT_EQ(text.count(QStringLiteral("%s")), builtIn.value().count(QStringLiteral("%s")));
        EXPECT_EQ(text.count(QStringLiteral("%")), text.count(QStringLiteral("%s")));
        EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
    }
    EXPECT_EQ(texts.size(), BuiltInOtherTexts().size());
}

TEST_P(ShippedLanguageFile, AddressesOnlyComponentsOfItsWindowsWithTextProperties)
{
    for (auto window = WindowComponents().begin(); window != WindowComponents().end(); ++window) {
        const QStringList lines = Lines(window.key());
        EXPECT_FALSE(lines.isEmpty()) << window.key().toStdString();
        bool hasCaption = false;
        for (const QString& line : lines) {
            const LanguageEntry entry = SplitLanguageEntry(line);
            EXPECT_EQ(entry.windowPart, window.key()) << line.toStdString();
            if (entry.componentPart.isEmpty()) {
                hasCaption = hasCaption || entry.propertyPart == QLatin1String("Caption");
                continue;
            }
            EXPECT_TRUE(window.value().contains(entry.componentPart)) << line.toStdString();
            EXPECT_TRUE(entry.propertyPart == QLatin1String("Caption")
                        || (entry.componentPart == QLatin1String("lbDescription")
                            && entry.propertyPart == QLatin1String("Text")))
                << line.toStdString();
            EXPECT_FALSE(entry.text.isEmpty()) << line.toStdString();
            EXPECT_FALSE(entry.text.contains(QChar::ReplacementCharacter)) << line.toStdString();
        }
        EXPECT_TRUE(hasCaption) << window.key().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Lang, ShippedLanguageFile, testing::Values("English.lng", "Polski.lng"));

TEST(ShippedLanguageFiles, EnglishAndPolishHaveTheSameEntries)
{
    const IniDocument english = IniFile(Shipped("English.lng")).Load();
    const IniDocument polski = IniFile(Shipped("Polski.lng")).Load();
    for (const char* section : {"Language", "Font", "MainForm", "KonfForm", "AboutBox", "OTHER"}) {
        EXPECT_EQ(english.KeyNames(section), polski.KeyNames(section)) << section;
    }
    EXPECT_EQ(english.ReadString("Font", "CharSet", ""), "ANSI_CHARSET");
    EXPECT_EQ(polski.ReadString("Font", "CharSet", ""), "EASTEUROPE_CHARSET");
}

// A small window with the language dialog's names.
struct KonfFormLike {
    KonfFormLike()
    {
        window.setObjectName(QStringLiteral("KonfForm"));
        lbLang.setObjectName(QStringLiteral("lbLang"));
    }
    QWidget window;
    QLabel lbLang{QStringLiteral("Jezyk"), &window};
    QtTranslatableWindow form{window};
};

TEST(ShippedLanguageFiles, PolskiGivesTheBuiltInTextsWithTheirPolishLetters)
{
    LangSandbox sandbox;
    QFile::copy(Shipped("Polski.lng"), sandbox.LangFolder() + QLatin1String("Polski.lng"));
    const std::unique_ptr<TELanguage> lg = sandbox.MakeLanguage();
    KonfFormLike dialog;
    lg->SelectLanguage(dialog.form, QStringLiteral("polski"));
    EXPECT_EQ(dialog.lbLang.text(), QStringLiteral("Język: "));
    EXPECT_EQ(dialog.window.windowTitle(), QStringLiteral("Konfiguracja"));
    EXPECT_EQ(dialog.form.WindowCharset(), 238);
    EXPECT_EQ(CurrentLanguage, QStringLiteral("Polski"));
    EXPECT_EQ(CurrentAbbr, QStringLiteral("pl"));
    for (auto builtIn = BuiltInOtherTexts().begin(); builtIn != BuiltInOtherTexts().end(); ++builtIn) {
        EXPECT_EQ(lg->LookupText(builtIn.key(), QString()), builtIn.value()) << builtIn.key().toStdString();
    }
}

TEST(ShippedLanguageFiles, EnglishTranslatesTheMessages)
{
    LangSandbox sandbox;
    QFile::copy(Shipped("English.lng"), sandbox.LangFolder() + QLatin1String("English.lng"));
    const std::unique_ptr<TELanguage> lg = sandbox.MakeLanguage();
    KonfFormLike dialog;
    lg->SelectLanguage(dialog.form, CurrentLanguage);
    EXPECT_EQ(dialog.lbLang.text(), QStringLiteral("Language: "));
    EXPECT_EQ(lg->LookupText(QStringLiteral("strVersion"), QString()), QStringLiteral("Version: "));
    EXPECT_EQ(lg->LookupText(QStringLiteral("strUpddateOk"), QString()),
              QStringLiteral("Update completed successfully."));
    EXPECT_TRUE(lg->LookupText(QStringLiteral("strUpddatePort"), QString()).contains(QStringLiteral("\r\n\r\n1. ")));
}

}  // namespace
}  // namespace zun::test
