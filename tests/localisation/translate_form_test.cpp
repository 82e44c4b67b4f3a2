// Translating a window from a language file: the entry forms, escapes, item lists, the
// "OTHER" table and the faults of a language file.
#include "charset_holder.h"
#include "lang_sandbox.h"
#include "test_windows.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <ostream>

namespace zun::test {
namespace {

class TranslateForm : public testing::Test {
protected:
    // Writes lang/<name> (EASTEUROPE_CHARSET unless the body has its own [Font]) and
    // translates the window with it.
    void Translate(const QByteArray& body, const char* name = "Test.lng",
                   const char* charset = "EASTEUROPE_CHARSET")
    {
        const QString path =
            sandbox.WriteLanguageFile(QString::fromLatin1(name), LanguageFileBytes(charset, body));
        lg->TranslateForm(w.form, path);
    }

    LangSandbox sandbox;
    std::unique_ptr<TELanguage> lg = sandbox.MakeLanguage();
    MainFormLike w;
};

TEST_F(TranslateForm, ANewComponentIsEmpty)
{
    EXPECT_EQ(lg->LastIndex(), 0);
    EXPECT_TRUE(lg->LangFile().isEmpty());
    EXPECT_TRUE(lg->Keys()[0].isEmpty());
    EXPECT_EQ(lg->LookupText(QStringLiteral("strVersion"), QStringLiteral("Wersja: ")),
              QStringLiteral("Wersja: "));
}

TEST_F(TranslateForm, LowerCaseCharsetNameGivesItsNumberAndTheCaptionChanges)
{
    Translate("[Language]\r\nLang=Polski\r\nAbbr=pl\r\n"
              "[MainForm]\r\nMainForm.bUpdate.Caption=Aktualizuj teraz\r\n",
              "Test.lng", "easteurope_charset");
    EXPECT_EQ(w.form.WindowCharset(), 238);
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Aktualizuj teraz"));
    EXPECT_EQ(w.form.ComponentCharset(w.bUpdate), 238);
    EXPECT_EQ(w.form.ComponentCharset(w.lbVer), -1);  // only components an entry names
    EXPECT_EQ(CurrentLanguage, QStringLiteral("Polski"));
    EXPECT_EQ(CurrentAbbr, QStringLiteral("pl"));
    EXPECT_EQ(CurrentCharset, 238);
    EXPECT_EQ(lg->Language(), QStringLiteral("Polski"));
    EXPECT_EQ(w.window.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(w.window.font().pointSize(), 8);
}

TEST_F(TranslateForm, TheWindowPartMustMatchExactlyWhileTheSectionNameNeedNot)
{
    Translate("[MAINFORM]\r\n"
              "mainform.bUpdate.Caption=X\r\n"
              "MAINFORM.Caption=Y\r\n"
              "Caption=Z\r\n"  // no full stop
              "bUpdate=Z\r\n"
              "MainForm.lbVer.Caption=Applied\r\n");
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Aktualiz&uj"));
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral("ZUN Programmer"));
    EXPECT_EQ(w.form.ComponentCharset(w.bUpdate), -1);
    EXPECT_EQ(w.lbVer.text(), QStringLiteral("Applied"));
}

TEST_F(TranslateForm, EscapesBecomeLineBreaks)
{
    Translate("[MainForm]\r\n"
              "MainForm.bUpdate.Caption=one~~two<br>three\r\n"
              "MainForm.lbVer.Caption=<br><br>x\r\n"
              "MainForm.lbDescription.Text=<b>1.</b> a<br>b\r\n"
              "[OTHER]\r\nstrA=one~~two<br>three\r\n");
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(w.lbVer.text(), QStringLiteral("\n\nx"));
    EXPECT_EQ(w.lbDescription.text(), QStringLiteral("<b>1.</b> a<br>b"));
    EXPECT_EQ(lg->LookupText(QStringLiteral("strA"), QString()), QStringLiteral("one\r\ntwo\r\nthree"));
}

TEST_F(TranslateForm, ItemEntriesReplaceComboItemsOnly)
{
    Translate("[MainForm]\r\n"
              "MainForm.cbCom.Items[0]=USB-A\r\n"
              "MainForm.cbCom.Items[2]=\r\n"  // an empty text empties the item
              "MainForm.bUpdate.Items[0]=X\r\n"
              "MainForm.cbCom.Items[]=Y\r\n"
              "MainForm.cbCom.Items[3=Z\r\n");
    EXPECT_EQ(w.cbCom.itemText(0), QStringLiteral("USB-A"));
    EXPECT_EQ(w.cbCom.itemText(1), QStringLiteral("COM1"));
    EXPECT_EQ(w.cbCom.itemText(2), QString());
    EXPECT_EQ(w.cbCom.itemText(3), QStringLiteral("COM3"));
    EXPECT_EQ(w.cbCom.count(), 5);
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Aktualiz&uj"));
    EXPECT_EQ(w.form.ComponentCharset(w.bUpdate), 238);  // the entry still named it
    EXPECT_TRUE(sandbox.errors->messages.isEmpty());
}

TEST_F(TranslateForm, EmptyTextsLeavePropertiesButEmptyTheWindowCaption)
{
    Translate("[MainForm]\r\nMainForm.bUpdate.Caption=\r\nMainForm.Caption=\r\nMainForm.Hint=\r\n");
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Aktualiz&uj"));
    EXPECT_EQ(w.window.windowTitle(), QString());
}

TEST_F(TranslateForm, LookupTextIsCaseSensitiveAndTakesTheFirstOfEqualKeys)
{
    Translate("[OTHER]\r\nA.strX=first\r\nB.strX=second\r\nstrVersion=Version:\r\n");
    EXPECT_EQ(lg->LastIndex(), 2);
    EXPECT_EQ(lg->LookupText(QStringLiteral("strX"), QStringLiteral("d")), QStringLiteral("first"));
    EXPECT_EQ(lg->LookupText(QStringLiteral("STRVERSION"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(lg->LookupText(QStringLiteral("strVersion"), QStringLiteral("d")), QStringLiteral("Version:"));
}

TEST_F(TranslateForm, APrefixedOtherKeyIsKeptWithoutItsPrefix)
{
    Translate("[OTHER]\r\nAboutBox.strVersion=\"Version: \"\r\n");
    EXPECT_EQ(lg->Keys()[0], QStringLiteral("strVersion"));
    EXPECT_EQ(lg->LookupText(QStringLiteral("strVersion"), QStringLiteral("Wersja: ")),
              QStringLiteral("Version: "));
    EXPECT_EQ(lg->LookupText(QStringLiteral("AboutBox.strVersion"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(TranslateForm, ASecondFileWithoutOtherKeepsTheFirstFilesTexts)
{
    Translate("[OTHER]\r\nstrUpddateOk=Done.\r\nstrErrFile=No file: \r\n", "First.lng");
    Translate("[Language]\r\nLang=Second\r\n[MainForm]\r\nMainForm.lbVer.Caption=2\r\n", "Second.lng");
    EXPECT_EQ(lg->LastIndex(), 1);
    EXPECT_EQ(lg->LookupText(QStringLiteral("strUpddateOk"), QStringLiteral("d")), QStringLiteral("Done."));
    EXPECT_EQ(CurrentLanguage, QStringLiteral("Second"));
}

TEST_F(TranslateForm, TheOtherTableKeepsAtMost101Entries)
{
    QByteArray body = "[OTHER]\r\n";
    for (int i = 0; i < 150; ++i) {
        body += "str" + QByteArray::number(i) + "=t" + QByteArray::number(i) + "\r\n";
    }
    Translate(body);
    EXPECT_EQ(lg->LastIndex(), 100);
    EXPECT_EQ(lg->LookupText(QStringLiteral("str100"), QStringLiteral("d")), QStringLiteral("t100"));
    EXPECT_EQ(lg->LookupText(QStringLiteral("str101"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(TranslateForm, AnUnknownCharsetNameGivesDefaultCharset)
{
    Translate("[MainForm]\r\nMainForm.bUpdate.Caption=X\r\n", "Test.lng", "KLINGON_CHARSET");
    EXPECT_EQ(lg->Charset(), 1);
    EXPECT_EQ(w.form.WindowCharset(), 1);
    EXPECT_EQ(w.form.ComponentCharset(w.bUpdate), 1);
}

TEST_F(TranslateForm, AMissingFileResetsTheFontAndKeepsEverythingElse)
{
    Translate("[Language]\r\nLang=Polski\r\nAbbr=pl\r\n[Font]\r\nName=Tahoma\r\nSize=11\r\n"
              "[MainForm]\r\nMainForm.bUpdate.Caption=X\r\n[OTHER]\r\nstrA=a\r\n");
    ASSERT_EQ(w.window.font().pointSize(), 11);
    lg->TranslateForm(w.form, sandbox.LangFolder() + QLatin1String("Missing.lng"));
    EXPECT_EQ(w.window.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(w.window.font().pointSize(), 8);
    EXPECT_EQ(w.form.WindowCharset(), 1);
    EXPECT_EQ(CurrentCharset, 1);
    EXPECT_EQ(CurrentLanguage, QStringLiteral("Polski"));
    EXPECT_EQ(CurrentAbbr, QStringLiteral("pl"));
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("X"));
    EXPECT_EQ(lg->LookupText(QStringLiteral("strA"), QStringLiteral("d")), QStringLiteral("a"));
    EXPECT_TRUE(sandbox.errors->messages.isEmpty());
}

// [Font] Size: positive in points, negative in pixels, held to at most 200 either way, so the
// smallest whole number neither overflows when made a pixel height nor asks for a giant font.
struct FontSizeCase {
    const char* name;
    const char* size;
    int pointSize;  // -1: given in pixels
    int pixelSize;  // -1: given in points
};

void PrintTo(const FontSizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class FontSizes : public testing::TestWithParam<FontSizeCase> {};

TEST_P(FontSizes, AreHeldToASaneRange)
{
    const FontSizeCase& c = GetParam();
    LangSandbox sandbox;
    const std::unique_ptr<TELanguage> lg = sandbox.MakeLanguage();
    MainFormLike w;
    lg->TranslateForm(w.form,
                      sandbox.WriteLanguageFile(
                          QStringLiteral("Size.lng"),
                          LanguageFileBytes("ANSI_CHARSET",
                                            QByteArray("[Font]\r\nSize=") + c.size
                                                + "\r\n[MainForm]\r\nMainForm.bUpdate.Caption=Go\r\n")));
    EXPECT_EQ(w.window.font().pointSize(), c.pointSize);
    EXPECT_EQ(w.window.font().pixelSize(), c.pixelSize);
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Go"));  // the rest of the file still applies
    EXPECT_TRUE(sandbox.errors->messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, FontSizes,
                         testing::Values(FontSizeCase{"Points", "12", 12, -1},
                                         FontSizeCase{"Pixels", "-13", -1, 13},
                                         FontSizeCase{"LargestPoints", "200", 200, -1},
                                         FontSizeCase{"LargestPixels", "-200", -1, 200},
                                         FontSizeCase{"TooManyPoints", "201", 200, -1},
                                         FontSizeCase{"TooManyPixels", "-201", -1, 200},
                                         FontSizeCase{"LargestInt", "2147483647", 200, -1},
                                         FontSizeCase{"SmallestInt", "-2147483648", -1, 200}),
                         [](const testing::TestParamInfo<FontSizeCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(TranslateForm, AComponentWithoutAFontGetsItsFontCharsetProperty)
{
    CharsetHolder holder(&w.window);
    holder.setObjectName(QStringLiteral("Holder"));
    Translate("[MainForm]\r\nMainForm.Holder.Caption=x\r\n");
    EXPECT_EQ(holder.FontCharset(), 238);

    CharsetHolder ansi(&w.window);
    ansi.setObjectName(QStringLiteral("Ansi"));
    Translate("[MainForm]\r\nMainForm.Ansi.Caption=x\r\n", "Ansi.lng", "ANSI_CHARSET");
    EXPECT_EQ(ansi.FontCharset(), -1);  // 0 is never written to the property
}

// Counts what would make a shown window draw or lay itself out again.
class RepaintCounter final : public QObject {
public:
    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Paint || type == QEvent::UpdateRequest || type == QEvent::LayoutRequest) {
            seen.append(watched->objectName() + QLatin1Char('/')
                        + QLatin1String(watched->metaObject()->className()));
        }
        return false;
    }
};

TEST_F(TranslateForm, ReapplyingTheSameFileLeavesAShownWindowAlone)
{
    // The main window re-applies its language in its paint handler: anything the translator
    // changes again would paint the window again, for ever.
    Translate("[Language]\r\nLang=Test\r\n[MainForm]\r\n"
              "MainForm.Caption=ZUN\r\nMainForm.Hint=a~~b\r\n"
              "MainForm.bUpdate.Caption=&Update~~now\r\nMainForm.bUpdate.Hint=h\r\n"
              "MainForm.cbCom.Items[1]=ttyS0\r\nMainForm.cbCom.Text=ttyS0\r\n"
              "MainForm.lbVer.Caption=v\r\nMainForm.lbDescription.Text=<b>1.</b><br>2.\r\n"
              "MainForm.edSrcFolder.Text=/tmp\r\nMainForm.GroupBox1.Caption=g\r\n"
              "MainForm.mOpenFile.Caption=Open\r\nMainForm.mmFile.Caption=File\r\n"
              "MainForm.TabSheet1.Caption=Update\r\nMainForm.TabSheet2.Caption=Pack\r\n"
              "MainForm.OpenDialog1.Filter=All File (*.eez)|*.eez\r\n"
              "MainForm.OpenDialog1.Title=Open\r\n");
    w.window.resize(300, 300);
    w.window.show();
    for (int settle = 0; settle < 10; ++settle) {  // showing takes a few rounds of events
        QApplication::processEvents();
    }
    RepaintCounter counter;
    QApplication::instance()->installEventFilter(&counter);
    for (int paint = 0; paint < 3; ++paint) {
        lg->SelectLanguage(w.form, CurrentLanguage);
        QApplication::processEvents();
    }
    QApplication::instance()->removeEventFilter(&counter);
    EXPECT_TRUE(counter.seen.isEmpty()) << counter.seen.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(w.PageCom.tabText(0), QStringLiteral("Update"));
}

TEST_F(TranslateForm, WhatChangedInTheWindowBetweenPaintsIsTranslatedAtTheNextPaint)
{
    // A paint finds the window's objects and setters as the paint before left them, unless
    // the window has changed since.
    Translate("[Language]\r\nLang=Test\r\n[MainForm]\r\nMainForm.bUpdate.Caption=Update\r\n"
              "MainForm.lbVer.Caption=Choose~~a file\r\nMainForm.Later.Caption=Later\r\n"
              "MainForm.Later.Hint=tip\r\n");
    const auto paint = [this] { lg->ReapplyCurrentLanguage(w.form); };
    paint();
    ASSERT_EQ(w.lbVer.text(), QStringLiteral("Choose\na file"));

    w.bUpdate.setText(QStringLiteral("changed by the program"));
    paint();
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("Update"));

    auto later = std::make_unique<QPushButton>(&w.window);  // made after the first paint
    later->setObjectName(QStringLiteral("later"));
    paint();
    EXPECT_EQ(later->text(), QStringLiteral("Later"));

    later.reset();
    auto label = std::make_unique<QLabel>(&w.window);  // another kind under the same name
    label->setObjectName(QStringLiteral("Later"));
    paint();
    EXPECT_EQ(label->text(), QStringLiteral("Later"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("tip"));

    label->setObjectName(QStringLiteral("Sooner"));
    w.edSrcFolder.setObjectName(QStringLiteral("Later"));  // renamed into an entry's name
    paint();
    EXPECT_EQ(w.edSrcFolder.toolTip(), QStringLiteral("tip"));
}

struct FaultCase {
    const char* name;
    QByteArray body;
    const char* message;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class LanguageFileFaults : public TranslateForm, public testing::WithParamInterface<FaultCase> {};

TEST_P(LanguageFileFaults, StopTranslatingAndAreReportedOncePerFile)
{
    const FaultCase& c = GetParam();
    const QByteArray body = "[Language]\r\nLang=Faulty\r\n" + c.body + "[OTHER]\r\nstrA=not loaded\r\n";
    for (int paint = 0; paint < 3; ++paint) {
        Translate(body);
    }
    ASSERT_EQ(sandbox.errors->messages.size(), 1);
    EXPECT_TRUE(sandbox.errors->messages.front().endsWith(QString::fromUtf8(c.message)))
        << sandbox.errors->messages.front().toStdString();
    EXPECT_TRUE(sandbox.errors->messages.front().contains(QStringLiteral("Test.lng")));
    EXPECT_EQ(lg->LookupText(QStringLiteral("strA"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(w.lbVer.text(), QStringLiteral("Wybierz plik:"));  // after the fault
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LanguageFileFaults,
    testing::Values(FaultCase{"FontSize", "[Font]\r\nSize=big\r\n[MainForm]\r\nMainForm.lbVer.Caption=x\r\n",
                              "'big' is not a valid integer value"},
                    FaultCase{"ItemIndex",
                              "[MainForm]\r\nMainForm.bUpdate.Caption=A\r\nMainForm.cbCom.Items[x]=B\r\n"
                              "MainForm.lbVer.Caption=C\r\n",
                              "'x' is not a valid integer value"},
                    FaultCase{"ListIndex",
                              "[MainForm]\r\nMainForm.bUpdate.Caption=A\r\nMainForm.cbCom.Items[5]=B\r\n"
                              "MainForm.lbVer.Caption=C\r\n",
                              "List index out of bounds (5)"}),
    [](const testing::TestParamInfo<FaultCase>& row) { return std::string(row.param.name); });

TEST_F(TranslateForm, WhatCameBeforeAFaultStaysApplied)
{
    Translate("[Font]\r\nName=Tahoma\r\nSize=x\r\n");
    EXPECT_EQ(w.window.font().family(), QStringLiteral("Tahoma"));  // the face came first
    EXPECT_EQ(CurrentLanguage, QStringLiteral("english"));  // set only after the font
    Translate("[MainForm]\r\nMainForm.bUpdate.Caption=A\r\nMainForm.cbCom.Items[9]=B\r\n", "List.lng");
    EXPECT_EQ(w.bUpdate.text(), QStringLiteral("A"));
    EXPECT_EQ(sandbox.errors->messages.size(), 2);  // two files, one report each
}

}  // namespace
}  // namespace zun::test
