#include "test_windows.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace zun::test {
namespace {

struct MappingCase {
    const char* name;
    const char* component;
    const char* property;
    std::function<QString(MainFormLike&)> read;
    const char* expected;
};

void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << c.component << "." << c.property;
}

class QtPropertyMapping : public testing::TestWithParam<MappingCase> {
protected:
    MainFormLike w;
};

TEST_P(QtPropertyMapping, SetsTheTextTheUserSees)
{
    const MappingCase& c = GetParam();
    std::unique_ptr<TranslatableComponent> component = w.form.FindComponent(QString::fromUtf8(c.component));
    ASSERT_TRUE(component);
    EXPECT_TRUE(component->HasStringProperty(QString::fromUtf8(c.property)));
    EXPECT_TRUE(component->SetStringProperty(QString::fromUtf8(c.property), QStringLiteral("one\r\ntwo")));
    EXPECT_EQ(c.read(w), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Names, QtPropertyMapping,
    testing::Values(MappingCase{"ButtonCaption", "bUpdate", "Caption",
                                [](MainFormLike& w) { return w.bUpdate.text(); }, "one\ntwo"},
                    MappingCase{"LabelCaption", "lbVer", "caption",
                                [](MainFormLike& w) { return w.lbVer.text(); }, "one\ntwo"},
                    MappingCase{"ActionCaption", "mOpenFile", "Caption",
                                [](MainFormLike& w) { return w.mOpenFile.text(); }, "one\ntwo"},
                    MappingCase{"MenuCaption", "mmFile", "Caption",
                                [](MainFormLike& w) { return w.mmFile.title(); }, "one\ntwo"},
                    MappingCase{"GroupBoxCaption", "GroupBox1", "Caption",
                                [](MainFormLike& w) { return w.GroupBox1.title(); }, "one\ntwo"},
                    MappingCase{"TabPageCaption", "TabSheet2", "Caption",
                                [](MainFormLike& w) { return w.PageCom.tabText(1); }, "one\ntwo"},
                    MappingCase{"WidgetHint", "bUpdate", "Hint",
                                [](MainFormLike& w) { return w.bUpdate.toolTip(); }, "one\ntwo"},
                    MappingCase{"ActionHint", "mOpenFile", "HINT",
                                [](MainFormLike& w) { return w.mOpenFile.toolTip(); }, "one\ntwo"},
                    MappingCase{"EditText", "edSrcFolder", "Text",
                                [](MainFormLike& w) { return w.edSrcFolder.text(); }, "one\ntwo"},
                    MappingCase{"MarkupLabelText", "lbDescription", "Text",
                                [](MainFormLike& w) { return w.lbDescription.text(); }, "one<br>two"},
                    MappingCase{"DeclaredQtProperty", "bUpdate", "statusTip",
                                [](MainFormLike& w) { return w.bUpdate.statusTip(); }, "one\ntwo"}),
    [](const testing::TestParamInfo<MappingCase>& row) { return std::string(row.param.name); });

TEST(QtTranslatableWindow, FilterOfAFileDialogBecomesItsNameFilters)
{
    MainFormLike w;
    std::unique_ptr<TranslatableComponent> dialog = w.form.FindComponent(QStringLiteral("opendialog1"));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->SetStringProperty(QStringLiteral("Filter"),
                                          QStringLiteral("All File (*.eez)|*.eez|Images|*.eep; *.eez")));
    EXPECT_EQ(w.OpenDialog1.nameFilters(),
              (QStringList{QStringLiteral("All File (*.eez)"), QStringLiteral("Images (*.eep *.eez)")}));
}

TEST(QtTranslatableWindow, OnlyPropertiesThatExistAndHoldTextAreSet)
{
    MainFormLike w;
    struct Refused {
        const char* component;
        const char* property;
    };
    for (const Refused r :
         {Refused{"bUpdate", "Text"},  // a button has no published Text
          Refused{"lbVer", "Text"},  // a plain label neither
          Refused{"bUpdate", "Font"},  // exists, but holds no text
          Refused{"bUpdate", "Enabled"}, Refused{"bUpdate", "objectName"},  // renaming is never allowed
          Refused{"bUpdate", "NoSuchProperty"}, Refused{"cbCom", "Items[0]"},
          Refused{"edSrcFolder", "Caption"}, Refused{"bUpdate", "Filter"}}) {
        std::unique_ptr<TranslatableComponent> c = w.form.FindComponent(QString::fromUtf8(r.component));
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->HasStringProperty(QString::fromUtf8(r.property))) << r.component << "." << r.property;
        EXPECT_FALSE(c->SetStringProperty(QString::fromUtf8(r.property), QStringLiteral("x")))
            << r.component << "." << r.property;
    }
    EXPECT_EQ(w.bUpdate.objectName(), QStringLiteral("bUpdate"));
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Aktualiz&uj"));
    EXPECT_EQ(w.edSrcFolder.text(), QStringLiteral("/opt/zun"));
    for (QObject* object : w.window.findChildren<QObject*>()) {
        EXPECT_TRUE(object->dynamicPropertyNames().isEmpty()) << object->objectName().toStdString();
    }
}

TEST(QtTranslatableWindow, FindsComponentsByNameWithoutRegardToCase)
{
    MainFormLike w;
    EXPECT_TRUE(w.form.FindComponent(QStringLiteral("BUPDATE")));
    EXPECT_TRUE(w.form.FindComponent(QStringLiteral("tabsheet1")));
    EXPECT_FALSE(w.form.FindComponent(QString()));
    EXPECT_FALSE(w.form.FindComponent(QStringLiteral("MainForm")));  // the window is no component
    EXPECT_FALSE(w.form.FindComponent(QStringLiteral("bUpdat")));
}

TEST(QtTranslatableWindow, ReplacesComboItemsInsideTheList)
{
    MainFormLike w;
    std::unique_ptr<TranslatableComponent> combo = w.form.FindComponent(QStringLiteral("cbCom"));
    ASSERT_TRUE(combo);
    EXPECT_TRUE(combo->IsComboBox());
    EXPECT_TRUE(combo->HasProperty(QStringLiteral("Items")));
    EXPECT_TRUE(combo->SetComboItem(4, QStringLiteral("ttyS3")));
    EXPECT_FALSE(combo->SetComboItem(5, QStringLiteral("x")));
    EXPECT_FALSE(combo->SetComboItem(-1, QStringLiteral("x")));
    EXPECT_EQ(w.cbCom.count(), 5);
    EXPECT_EQ(w.cbCom.itemText(4), QStringLiteral("ttyS3"));
    std::unique_ptr<TranslatableComponent> button = w.form.FindComponent(QStringLiteral("bUpdate"));
    EXPECT_FALSE(button->IsComboBox());
    EXPECT_FALSE(button->SetComboItem(0, QStringLiteral("x")));
}

TEST(QtTranslatableWindow, RecordsCharsetsOfComponentsThatHaveAFont)
{
    MainFormLike w;
    EXPECT_EQ(w.form.WindowCharset(), -1);
    EXPECT_EQ(w.form.ComponentCharset(w.bUpdate), -1);
    w.form.SetFontCharset(238);
    w.form.FindComponent(QStringLiteral("bUpdate"))->SetFontCharset(204);
    w.form.FindComponent(QStringLiteral("mOpenFile"))->SetFontCharset(161);
    EXPECT_EQ(w.form.WindowCharset(), 238);
    EXPECT_EQ(w.form.ComponentCharset(w.bUpdate), 204);
    EXPECT_EQ(w.form.ComponentCharset(w.mOpenFile), 161);
    EXPECT_EQ(w.form.ComponentCharset(w.cbCom), -1);
}

TEST(QtTranslatableWindow, AppliesTheWindowsCaptionHintAndFont)
{
    MainFormLike w;
    EXPECT_EQ(w.form.Name(), QStringLiteral("MainForm"));
    w.form.SetCaption(QStringLiteral("Title"));
    w.form.SetHint(QStringLiteral("a\r\nb"));
    w.form.SetFontName(QStringLiteral("MS Sans Serif"));
    w.form.SetFontSize(8);
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral("Title"));
    EXPECT_EQ(w.form.Caption(), QStringLiteral("Title"));
    EXPECT_EQ(w.window.toolTip(), QStringLiteral("a\nb"));
    EXPECT_EQ(w.window.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(w.window.font().pointSize(), 8);
    w.form.SetFontSize(-13);  // negative: a height in pixels
    EXPECT_EQ(w.window.font().pixelSize(), 13);
    w.form.SetFontSize(0);  // nothing to apply
    EXPECT_EQ(w.window.font().pixelSize(), 13);
}

TEST(QtTranslatableWindow, ATranslationPassFindsWhatASearchFinds)
{
    MainFormLike w;
    QLabel second(QStringLiteral("second"), &w.window);
    second.setObjectName(QStringLiteral("BUPDATE"));  // the same name in other letters
    w.form.BeginTranslation();
    w.form.FindComponent(QStringLiteral("bupdate"))
        ->SetStringProperty(QStringLiteral("Caption"), QStringLiteral("A"));
    EXPECT_FALSE(w.form.FindComponent(QStringLiteral("nothing")));
    w.lbVer.setObjectName(QStringLiteral("renamed"));  // gone from the index: searched again
    EXPECT_FALSE(w.form.FindComponent(QStringLiteral("lbVer")));
    w.form.EndTranslation();
    w.form.FindComponent(QStringLiteral("bupdate"))
        ->SetStringProperty(QStringLiteral("Caption"), QStringLiteral("B"));
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("B"));
    EXPECT_EQ(second.text(), QStringLiteral("second"));
    EXPECT_TRUE(w.form.FindComponent(QStringLiteral("RENAMED")));
}

}  // namespace
}  // namespace zun::test
