// Every entry of the shipped language files addresses a component and a text property that
// the windows, as built, really have.
#include "window_sandbox.h"

#include "about_box.h"
#include "konf_form.h"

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
    for (const char* file : {"English.lng", "Polski.lng"}) {
        const QString path = sandbox.lang.LangFolder() + QLatin1String(file);
        ExpectEveryEntryAddressesSomething(path, sandbox.Main());
        ExpectEveryEntryAddressesSomething(path, konf);
        ExpectEveryEntryAddressesSomething(path, about);
    }
}

}  // namespace
}  // namespace zun::test
