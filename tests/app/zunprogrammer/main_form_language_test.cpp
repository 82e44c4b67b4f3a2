// The texts of the boxes and notes follow the chosen language file, with the built-in Polish
// texts when the file has none.
#include "window_sandbox.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zun::test {
namespace {

using app::MessageKind;

// Starts the program under a chosen language file, provokes a box or a note and compares its
// wording with the language expected. Two tables drive the tests, one for box titles and kinds,
// the other for longer texts that include a path, an address or a name. Each row names a road, the
// steps that bring the text up, either in the window or through a batch run. The language file is
// set before the start, and boxes are read from the sandbox's record of them. The damaged package
// below feeds the rows that need an error box.
const QByteArray kDamagedPackage = [] {
    QByteArray package = PackageBytes({{"", "G.eep", ImageBytes("QXAT1 ", 900)}});
    package[package.size() - 20] = static_cast<char>(package[package.size() - 20] ^ 0x55);
    return package;
}();

// What brings up the one box.
enum class BoxRoad {
    OpenDamagedPackage,  // the window's error box
    OpenUnknownImage,  // the window's information box
    BatchPacking,  // "/z": the batch run's information box
    BatchDamagedPackage,  // "/u": the batch run's error box
};

// A row pairs a road and a language with the box it must produce; boxTitle is UTF-8 because of the
// Polish letters.
struct TitleCase {
    const char* title;
    const char* languageFile;
    BoxRoad road;
    MessageKind kind;
    const char* boxTitle;
};

class BoxTitles : public ::testing::TestWithParam<TitleCase> {};

// Each row gets its own sandbox, so the record of boxes starts empty and the single box found at
// the end belongs to this road.
TEST_P(BoxTitles, FollowTheLanguage)
{
    const TitleCase& row = GetParam();
    WindowSandbox sandbox;
    sandbox.SetLanguageFile(row.languageFile);
    // Both files are written for every row, whichever road it takes; the returned paths serve as
    // answers to the open-file box.
    const QString damaged = sandbox.WriteFile(QStringLiteral("bad.eez"), kDamagedPackage);
    const QString unknown = sandbox.WriteFile(QStringLiteral("odd.eep"), ImageBytes("XXXX1 ", 64));
    switch (row.road) {
    case BoxRoad::OpenDamagedPackage:
    case BoxRoad::OpenUnknownImage:
        sandbox.Start();
        // The answer has to be in place before the command is triggered, because the command asks
        // for the file at once. The two window roads differ in nothing but this answer.
        sandbox.ui->fileAnswers = {row.road == BoxRoad::OpenUnknownImage ? unknown : damaged};
        sandbox.Main().Controls().mOpenFile->trigger();
        break;
    case BoxRoad::BatchPacking:
        // The batch run does its work within Start, so its box is already recorded when the switch
        // is left.
        sandbox.Start({QStringLiteral("/z")});
        break;
    case BoxRoad::BatchDamagedPackage:
        // The package is named without a folder, as a user would type it; the sandbox's folder is
        // where it was written.
        sandbox.Start({QStringLiteral("/u"), QStringLiteral("bad.eez")});
        break;
    }
    // Ends the test here if the count is wrong, since the lines below read the first box.
    ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
    EXPECT_EQ(sandbox.ui->boxes[0].kind, row.kind);
    EXPECT_EQ(sandbox.ui->boxes[0].title, QString::fromUtf8(row.boxTitle));
}

INSTANTIATE_TEST_SUITE_P(
    Roads, BoxTitles,
    ::testing::Values(TitleCase{"WindowErrorPolish", "Polski.lng", BoxRoad::OpenDamagedPackage,
                                MessageKind::Error, "Błąd"},
                      TitleCase{"WindowErrorEnglish", "English.lng", BoxRoad::OpenDamagedPackage,
                                MessageKind::Error, "Error"},
                      TitleCase{"WindowInformationPolish", "Polski.lng", BoxRoad::OpenUnknownImage,
                                MessageKind::Information, "Informacja"},
                      TitleCase{"WindowInformationEnglish", "English.lng", BoxRoad::OpenUnknownImage,
                                MessageKind::Information, "Information"},
                      TitleCase{"BatchInformationEnglish", "English.lng", BoxRoad::BatchPacking,
                                MessageKind::Information, "Information"},
                      TitleCase{"BatchErrorEnglish", "English.lng", BoxRoad::BatchDamagedPackage,
                                MessageKind::Error, "Error"},
                      TitleCase{"BatchErrorPolish", "Polski.lng", BoxRoad::BatchDamagedPackage,
                                MessageKind::Error, "Błąd"}),
    [](const ::testing::TestParamInfo<TitleCase>& row) { return std::string(row.param.title); });

}  // namespace
}  // namespace zun::test

namespace zun::test {
namespace {

// Where a looked-up text shows.
enum class TextRoad {
    DocumentNotOpened,  // the desktop opened nothing: the error box
    AboutCopyright,  // the about window's maker's notice
    PackageWithoutImage,  // a package of documents only: the error box names it
    UnusableName,  // packing under the housing list's mask: the error box names it
};

// Only the two ends of a text are given, because the middle can depend on the folder of the test
// run or on an address.
struct TextCase {
    const char* title;
    const char* languageFile;
    TextRoad road;
    const char* start;  // what the text starts with
    const char* end;  // and ends with
};

class LookedUpTexts : public ::testing::TestWithParam<TextCase> {};

// Takes the steps of one road in a started window and returns the text they bring up. An empty
// string means nothing was shown, and the caller's startsWith check then fails instead of a
// missing box being read.
QString ShownText(WindowSandbox& sandbox, TextRoad road)
{
    switch (road) {
    case TextRoad::DocumentNotOpened:
        sandbox.ui->desktopOpens = false;
        sandbox.Main().Controls().mSearch->trigger();
        return sandbox.ui->boxes.empty() ? QString() : sandbox.ui->boxes.back().text;
    case TextRoad::PackageWithoutImage:
        // The package is sound but its one record is a document, so opening it gets as far as
        // looking for an image and finding none.
        sandbox.ui->fileAnswers = {
            sandbox.WriteFile(QStringLiteral("docs.eez"), PackageBytes({{"", "docs.pdf", "%PDF-1.4"}}))};
        sandbox.Main().Controls().mOpenFile->trigger();
        return sandbox.ui->boxes.empty() ? QString() : sandbox.ui->boxes.back().text;
    case TextRoad::UnusableName:
        sandbox.Main().Compression().Controls().edSrcFolder->setText(sandbox.Folder());
        // The name still holds the asterisk of a mask, which no file name may contain, so packing
        // is turned down and the box repeats the name at its end.
        sandbox.Main().Compression().Controls().edFilename->setText(QStringLiteral("*.eep"));
        sandbox.Main().Compression().Controls().btnCompress->click();
        return sandbox.ui->boxes.empty() ? QString() : sandbox.ui->boxes.back().text;
    case TextRoad::AboutCopyright: {
        QString notice;
        // The label is read while the dialog is open and its text copied out, because the dialog
        // need not exist any longer once the command returns.
        sandbox.ui->onModal = [&](QDialog& dialog) {
            notice = dialog.findChild<QLabel*>(QStringLiteral("Copyright"))->text();
        };
        sandbox.Main().Controls().mAbout->trigger();
        return notice;
    }
    }
    return QString();
}

TEST_P(LookedUpTexts, FollowTheLanguage)
{
    const TextCase& row = GetParam();
    WindowSandbox sandbox;
    sandbox.SetLanguageFile(row.languageFile);
    sandbox.Start();
    // Paths in the text are brought to one form, so that the table can expect "/docs.eez" on each
    // system.
    const QString text = sandbox.WithPosixNames(ShownText(sandbox, row.road));
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(row.start))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QString::fromUtf8(row.end))) << text.toStdString();
}

// The document rows stop at "http" and resume at the blank line, which leaves the address itself
// unchecked. The rows for an unusable name likewise skip the list of characters between the
// brackets.
INSTANTIATE_TEST_SUITE_P(
    Texts, LookedUpTexts,
    ::testing::Values(
        TextCase{"DocumentPolish", "Polski.lng", TextRoad::DocumentNotOpened, "Nie udało się otworzyć: http",
                 "\r\n\r\nSprawdź, czy w systemie jest program, który otwiera ten rodzaj dokumentu."},
        TextCase{"DocumentEnglish", "English.lng", TextRoad::DocumentNotOpened, "Could not open: http",
                 "\r\n\r\nCheck that the system has a program that opens this kind of document."},
        TextCase{"CopyrightPolish", "Polski.lng", TextRoad::AboutCopyright, "Copyright © ZUN. ",
                 "Wszelkie prawa zastrzeżone."},
        TextCase{"CopyrightEnglish", "English.lng", TextRoad::AboutCopyright, "Copyright © ZUN. ",
                 "All rights reserved."},
        TextCase{"NoImagePolish", "Polski.lng", TextRoad::PackageWithoutImage,
                 "Pakiet nie zawiera obrazu pamięci pilota (*.eep): /", "/docs.eez"},
        TextCase{"NoImageEnglish", "English.lng", TextRoad::PackageWithoutImage,
                 "The package holds no remote memory image (*.eep): /", "/docs.eez"},
        TextCase{"UnusableNamePolish", "Polski.lng", TextRoad::UnusableName,
                 "Nazwa zawiera znak niedozwolony w nazwie pliku (", "znak sterujący): *.eep"},
        TextCase{"UnusableNameEnglish", "English.lng", TextRoad::UnusableName,
                 "The name holds a character no file name may hold (", "control character): *.eep"}),
    [](const ::testing::TestParamInfo<TextCase>& row) { return std::string(row.param.title); });

}  // namespace
}  // namespace zun::test
