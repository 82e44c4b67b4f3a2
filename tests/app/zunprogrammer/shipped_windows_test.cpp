// Every entry of the shipped language files addresses a component and a text property that
// the windows, as built, really have.
#include "shipped_language_files.h"
#include "window_sandbox.h"

#include "dialogs/about_box.h"
#include "dialogs/konf_form.h"

#include "zun/localisation/ini_file.h"
#include "zun/localisation/language_entry.h"
#include "zun/localisation/qt_translatable_window.h"

#include <gtest/gtest.h>

namespace zun::test {
namespace {

void ExpectEveryEntryAddressesSomething(const QString& languageFile, QWidget& window)
{
    QtTranslatableWindow translatable(window);
    const QString name = window.objectName();
    const QList<QByteArray> lines = IniFile(languageFile).ReadSectionValues(name.toLatin1());
    EXPECT_FALSE(lines.isEmpty()) << name.toStdString();
    for (const QByteArray& line : lines) {
        const LanguageEntry entry = SplitLanguageEntry(QString::fromLatin1(line));
        const std::string where = languageFile.toStdString() + ": " + line.toStdString();
        EXPECT_EQ(entry.windowPart, name) << where;
        if (entry.componentPart.isEmpty()) {
            EXPECT_EQ(entry.propertyPart, QStringLiteral("Caption")) << where;
            continue;
        }
        const auto component = translatable.FindComponent(entry.componentPart);
        ASSERT_TRUE(component) << where;
        EXPECT_TRUE(component->HasStringProperty(entry.propertyPart)) << where;
    }
}

TEST(ShippedLanguageFiles, AddressComponentsThatExist)
{
    WindowSandbox sandbox;
    sandbox.Start();
    app::TKonfForm konf(sandbox.context);
    app::TAboutBox about(sandbox.context);
    const std::vector<std::string> files = ShippedLanguageFileNames();
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        const QString path = sandbox.lang.LangFolder() + QString::fromStdString(file);
        ExpectEveryEntryAddressesSomething(path, sandbox.Main());
        ExpectEveryEntryAddressesSomething(path, konf);
        ExpectEveryEntryAddressesSomething(path, about);
    }
}

}  // namespace
}  // namespace zun::test
