// The language files shipped in lang/: complete, in their code pages, in the file syntax.
#include "lang_sandbox.h"
#include "shipped_language_files.h"

#include "zun/app/result_texts.h"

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

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zun::test {
namespace {

QString Shipped(const char* name)
{
    return QStringLiteral(ZUN_LANG_SOURCE_DIR "/") + QLatin1String(name);
}

QString Shipped(const std::string& name)
{
    return Shipped(name.c_str());
}

// The built-in texts of the messages, as the program shows them without a language file: the
// catalogue's.
const QMap<QString, QString>& BuiltInOtherTexts()
{
    static const QMap<QString, QString> texts = [] {
        QMap<QString, QString> catalogue;
        for (const app::ResultText& text : app::ResultTexts()) {
            catalogue.insert(
                QString::fromUtf8(text.key.data(), static_cast<qsizetype>(text.key.size())),
                QString::fromUtf8(text.builtIn.data(), static_cast<qsizetype>(text.builtIn.size())));
        }
        return catalogue;
    }();
    return texts;
}

// Every text of the translated windows that a language file replaces, with the built-in
// Polish text the window is designed with. An empty component is the window itself.
struct WindowText {
    const char* window;
    const char* component;
    const char* property;
    const char* polish;
};

const std::vector<WindowText>& TranslatableTexts()
{
    static const std::vector<WindowText> texts{
        {"MainForm", "", "Caption", "ZUN Programmer"},
        {"MainForm", "lbCom", "Caption", "               Port:  "},
        {"MainForm", "mmFile", "Caption", "Plik"},
        {"MainForm", "mOpenFile", "Caption", "Otwórz Plik..."},
        {"MainForm", "mCloseFile", "Caption", "Zamknij Plik..."},
        {"MainForm", "mUpdate", "Caption", "Aktualizuj"},
        {"MainForm", "mBackupBeforeUpdate", "Caption", "Kopia zapasowa przed aktualizacją"},
        {"MainForm", "mReadMemory", "Caption", "Odczytaj pamięć pilota do pliku…"},
        {"MainForm", "mSaveTrace", "Caption", "Zapisz przebieg magistrali…"},
        {"MainForm", "mSearch", "Caption", "Szukaj i Pobierz ..."},
        {"MainForm", "mPrint", "Caption", "Drukuj instrukcję"},
        {"MainForm", "mPrintSetup", "Caption", "Ustawienia wydruku"},
        {"MainForm", "mClose", "Caption", "Zakończ"},
        {"MainForm", "mmLanguage", "Caption", "Język"},
        {"MainForm", "mmHelp", "Caption", "Pomoc"},
        {"MainForm", "mHelp", "Caption", "Pomoc"},
        {"MainForm", "mAbout", "Caption", "O Programie"},
        {"MainForm", "ToolButton1", "Caption", "Otwórz Plik..."},
        {"MainForm", "ToolButton3", "Caption", "Zamknij Plik..."},
        {"MainForm", "ToolButton4", "Caption", "Aktualizuj"},
        {"MainForm", "ToolButton11", "Caption", "Odczytaj pamięć pilota do pliku…"},
        {"MainForm", "ToolButton5", "Caption", "Szukaj i Pobierz ..."},
        {"MainForm", "ToolButton6", "Caption", "Drukuj instrukcję"},
        {"MainForm", "ToolButton9", "Caption", "Język"},
        {"MainForm", "ToolButton10", "Caption", "O Programie"},
        {"MainForm", "TabSheet1", "Caption", "Aktualizacja"},
        {"MainForm", "gbUpdate", "Caption", "Procedura aktualizacji pilota: "},
        {"MainForm", "lbDescription", "Text",
         "1. Wybierz plik paczki (<b>*.eez</b>), następnie odpowidnią obudowę (<b>*.eep</b>) "
         "<br><br>2. Załóż <b>baterie</b> do pilota i podłącz<br><b>złącze</b> programatora"
         "<br><br>3. Wybierz numer <b>portu COM</b>, do którego jest podłączony programator"
         "<br><br>4. Wybierz przycisk <b>Aktualizuj</b><br>"},
        {"MainForm", "bUpdate", "Caption", "Aktualiz&uj"},
        {"MainForm", "bInstruction", "Caption", "&Instrukcja"},
        {"MainForm", "lbVer", "Caption", "Wybierz plik:"},
        {"MainForm", "TabSheet2", "Caption", "Kompresja"},
        {"MainForm", "GroupBox1", "Caption", "Kompresja / Dekompresja: "},
        {"MainForm", "Label1", "Caption", "[Kompresuj] - Folder źródłowy:"},
        {"MainForm", "Label3", "Caption", "[Dekompresuj] - Plik źródłowy:"},
        {"MainForm", "Label2", "Caption", "Folder wynikowy:"},
        {"MainForm", "btnCompress", "Caption", "&Kompresuj"},
        {"MainForm", "btnUnCompress", "Caption", "&Dekompresuj"},
        {"KonfForm", "", "Caption", "Konfiguracja"},
        {"KonfForm", "gbLanguage", "Caption", "Konfiguracja: "},
        {"KonfForm", "lbLang", "Caption", "Język: "},
        {"KonfForm", "OKButton", "Caption", "OK"},
        {"AboutBox", "", "Caption", "O programie ZUN Programmer"},
        {"AboutBox", "ProgramName", "Caption", "ZUN Programmer"},
        {"AboutBox", "ProgramDesc", "Caption", "Program aktualizujący piloty ZUN"},
        {"AboutBox", "OKButton", "Caption", "OK"},
    };
    return texts;
}

// "component.property" of an entry or a table row; the window's own entries as ".Caption".
QString Address(const QString& component, const QString& property)
{
    return component + QLatin1Char('.') + property;
}

class ShippedLanguageFile : public testing::TestWithParam<std::string> {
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

TEST_P(ShippedLanguageFile, TranslatesEveryTextOfItsWindowsAndNothingElse)
{
    for (const char* window : {"MainForm", "KonfForm", "AboutBox"}) {
        QSet<QString> expected;
        for (const WindowText& row : TranslatableTexts()) {
            if (qstrcmp(row.window, window) == 0) {
                expected.insert(Address(QString::fromUtf8(row.component), QString::fromUtf8(row.property)));
            }
        }
        QSet<QString> found;
        for (const QString& line : Lines(QString::fromLatin1(window))) {
            const LanguageEntry entry = SplitLanguageEntry(line);
            EXPECT_EQ(entry.windowPart, QString::fromLatin1(window)) << line.toStdString();
            EXPECT_FALSE(entry.text.isEmpty()) << line.toStdString();
            EXPECT_FALSE(entry.text.contains(QChar::ReplacementCharacter)) << line.toStdString();
            found.insert(Address(entry.componentPart, entry.propertyPart));
        }
        EXPECT_EQ(found, expected) << window;
    }
}

TEST(ShippedLanguageFiles, PolskiGivesTheWindowsTheirBuiltInTexts)
{
    const IniDocument polski = IniFile(Shipped("Polski.lng")).Load();
    const TextDecoder cp1250(1250);
    for (const WindowText& row : TranslatableTexts()) {
        const QByteArray key =
            QByteArray(row.window) + (*row.component != '\0' ? "." : "") + row.component + "." + row.property;
        const std::optional<QByteArray> value = polski.Value(row.window, key);
        ASSERT_TRUE(value.has_value()) << key.data();
        EXPECT_EQ(ApplyTextEscapes(cp1250.Decode(*value)), ApplyTextEscapes(QString::fromUtf8(row.polish)))
            << key.data();
    }
}

INSTANTIATE_TEST_SUITE_P(Lang, ShippedLanguageFile, testing::ValuesIn(ShippedLanguageFileNames()),
                         [](const testing::TestParamInfo<std::string>& file) {
                             return file.param.substr(0, file.param.find('.'));
                         });

TEST(ShippedLanguageFiles, AreFoundInTheLanguageFolder)
{
    const std::vector<std::string> names = ShippedLanguageFileNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "English.lng"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Polski.lng"), names.end());
}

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
    EXPECT_TRUE(
        lg->LookupText(QStringLiteral("strUpddatePort"), QString()).contains(QStringLiteral("\r\n\r\n1. ")));
}

}  // namespace
}  // namespace zun::test
