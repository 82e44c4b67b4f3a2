// The update road as a technician walks it: a package clicked in the browser, the housing
// picked, "Aktualiz&uj" pressed, and what every step shows.
#include "window_sandbox.h"

#include "widgets/directory_list_box.h"
#include "widgets/file_list_box.h"
#include "widgets/port_combo_box.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace zun::test {
namespace {

using app::MessageKind;

// Drives the main window through its real widgets and checks what a user would read, plus the
// bytes that reach the simulated EEPROM. Each update test puts its files and language changes into
// its own sandbox, starts the window, clicks, and compares the result code and message boxes. The
// accessors fetch the controls from the sandbox's current window, so they are used after Start().
// A second group renders single buttons to pixels and checks their text colour in both states.
class MainFormRoad : public ::testing::Test {
protected:
    const app::MainFormControls& Controls() { return sandbox.Main().Controls(); }
    const app::FileBrowserControls& Browser() { return sandbox.Main().Browser().Controls(); }
    const app::CompressionControls& Tab() { return sandbox.Main().Compression().Controls(); }
    std::vector<std::uint8_t> Memory() const
    {
        const auto& memory = sandbox.programmer.model.Memory();
        return {memory.begin(), memory.end()};
    }
    // Passes the image through ExpectedMemory so that it can be compared with the whole memory
    // model; a 1000-byte image is thus checked beyond its own last byte too.
    static std::vector<std::uint8_t> Padded(const QByteArray& image)
    {
        return ExpectedMemory(std::vector<std::uint8_t>(image.begin(), image.end()));
    }

    WindowSandbox sandbox;
};

TEST_F(MainFormRoad, PackageClickedHousingPickedAndWritten)
{
    const QByteArray first = ImageBytes("QXAT1 ", 1000);
    const QByteArray second = ImageBytes("QXAS1 ", 2048);
    const QByteArray third = ImageBytes("QXAT2 ", 2048);
    sandbox.WriteFile(QStringLiteral("A.eez"),
                      PackageBytes({{"", "A.eep", first}, {"", "A_2.eep", second}, {"", "A_3.eep", third}}));
    // These two test the housing filter: package A gives the mask A*.eep, which AB.eep matches
    // although it is not from the package, and B.eep does not.
    sandbox.WriteFile(QStringLiteral("B.eep"), ImageBytes("QXAD1 "));
    sandbox.WriteFile(QStringLiteral("AB.eep"), ImageBytes("QXAD1 "));
    sandbox.Start();

    WindowSandbox::ClickFile(*Browser().lbFile, QStringLiteral("A.eez"));

    EXPECT_TRUE(sandbox.ui->boxes.empty());
    // The second entry is never selected, so finding it on disk shows that unpacking writes out
    // more than the image it loads.
    EXPECT_EQ(QFile(sandbox.Path("A_2.eep")).size(), 2048);
    EXPECT_EQ(sandbox.Main().CurrentFileName(), sandbox.Path("A_3.eep"));
    EXPECT_EQ(Controls().rcName->text(), QStringLiteral("ZUN TV v.2"));
    EXPECT_TRUE(Controls().rcImage->isVisible());
    EXPECT_FALSE(Controls().rcImage->pixmap().isNull());
    EXPECT_EQ(Controls().statusSize->text(), QStringLiteral("Size=2048 Bytes"));
    EXPECT_EQ(Controls().statusFile->text(), sandbox.Path("A_3.eep"));
    QStringList housings;
    for (int row = 0; row < Browser().lbFileVer->count(); ++row) {
        housings.append(Browser().lbFileVer->item(row)->text());
    }
    EXPECT_EQ(housings, (QStringList{"A.eep", "A_2.eep", "A_3.eep", "AB.eep"}));
    // The housing list read its folder last: its mask is what the file name edit shows.
    EXPECT_EQ(Tab().edFilename->text(), QStringLiteral("A*.eep"));

    // Picking a housing switches the current image, so the update below must write the 1000 bytes
    // of A.eep and not the image the package click loaded.
    WindowSandbox::ClickFile(*Browser().lbFileVer, QStringLiteral("A.eep"));
    EXPECT_EQ(sandbox.Main().CurrentFileName(), sandbox.Path("A.eep"));
    EXPECT_EQ(Controls().rcName->text(), QStringLiteral("ZUN TV"));
    EXPECT_EQ(Controls().statusSize->text(), QStringLiteral("Size=1000 Bytes"));

    EXPECT_EQ(sandbox.RunUpdate(), 0);
    EXPECT_EQ(Memory(), Padded(first));
    ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
    EXPECT_EQ(sandbox.ui->boxes[0].kind, MessageKind::Information);
    EXPECT_EQ(sandbox.ui->boxes[0].text, QStringLiteral("Aktualizacja zakończona powodzeniem."));
    EXPECT_EQ(Controls().ProgressBar->value(), 0);
    // A single entry means the port was opened once, for the update; neither start-up nor the file
    // clicks opened it.
    EXPECT_EQ(sandbox.programmer.openedNames, (std::vector<std::string>{"COM1"}));
}

TEST_F(MainFormRoad, EnterOnAPackageLoadsItAsAClickDoes)
{
    sandbox.WriteFile(QStringLiteral("P.eez"), PackageBytes({{"", "P.eep", ImageBytes("QXAV1 ", 64)}}));
    sandbox.Start();
    Browser().lbFile->setFocus();
    Browser().lbFile->SelectFile(QStringLiteral("P.eez"));
    QTest::keyClick(Browser().lbFile, Qt::Key_Return);
    EXPECT_EQ(sandbox.Main().CurrentFileName(), sandbox.Path("P.eep"));
    EXPECT_EQ(Controls().rcName->text(), QStringLiteral("ZUN VCR"));
}

TEST_F(MainFormRoad, ResultBoxesNameThePortAndTranslateEachKeyOnItsOwn)
{
    // English, but without a translation of the memory failure.
    QByteArray english = LangSandbox::ReadFile(sandbox.lang.LangFolder() + "English.lng");
    // Renaming the key leaves the rest of the file intact, so just the lookup of the memory
    // failure misses. This has to be in place before Start().
    english.replace("strUpddateMem=", "strSomethingElse=");
    sandbox.lang.WriteLanguageFile(QStringLiteral("English.lng"), english);
    sandbox.SetLanguageFile("English.lng");
    sandbox.WriteFile(QStringLiteral("T.eep"), ImageBytes("QXAT1 ", 300));
    sandbox.Start();
    WindowSandbox::ClickFile(*Browser().lbFileVer, QStringLiteral("T.eep"));
    ASSERT_EQ(sandbox.Main().CurrentFileName(), sandbox.Path("T.eep"));

    using Fault = sim::Eeprom24C16Model::Fault;
    // The result code tells the failing stage: 2 is initialising the interface, 3 writing the
    // memory, 1 opening the port. The three runs give boxes 0, 1 and 2 in that order.
    sandbox.programmer.model.SetFault(Fault::Unpowered);
    EXPECT_EQ(sandbox.RunUpdate(), 2);
    // The next run has to get past initialisation, or the protected page would never be reached
    // and the result would be 2 again.
    sandbox.programmer.Reconnect();
    sandbox.programmer.model.SetWriteProtectedPage(3);
    EXPECT_EQ(sandbox.RunUpdate(), 3);

    Controls().cbCom->setCurrentIndex(0);  // USB: no programmer there
    // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so the test
    // sends it in the user's place.
    emit Controls().cbCom->activated(0);
    EXPECT_EQ(sandbox.RunUpdate(), 1);

    ASSERT_EQ(sandbox.ui->boxes.size(), 3u);
    for (const auto& box : sandbox.ui->boxes) {
        EXPECT_EQ(box.kind, MessageKind::Error);
    }
    EXPECT_EQ(
        sandbox.ui->boxes[0].text,
        QStringLiteral("Interface initialisation error. Suggested solutions:\r\n\r\n1. Check how the "
                       "batteries are fitted,\r\n2. Replace the batteries in the remote with new ones."));
    EXPECT_TRUE(sandbox.ui->boxes[1].text.startsWith(QStringLiteral("Błąd zapisu pamięci. Proponowane")));
    EXPECT_TRUE(sandbox.ui->boxes[2].text.startsWith(QStringLiteral("Error opening port: USB. Suggested")));
    EXPECT_TRUE(
        sandbox.ui->boxes[2].text.endsWith(QStringLiteral("Install the latest drivers for port: USB.")));
    EXPECT_FALSE(sandbox.ui->boxes[2].detail.isEmpty());  // why the driver did not open
}

TEST_F(MainFormRoad, FaultyTranslatedPatternFallsBackToTheBuiltInText)
{
    QByteArray polish = LangSandbox::ReadFile(sandbox.lang.LangFolder() + "Polski.lng");
    // The text is put in front of the existing translation, so the pattern now asks for three
    // strings and a number and has a stray percent sign. The message supplies no such arguments,
    // and formatting it as it stands would read values that were never passed.
    polish.replace("strUpddatePort=", "strUpddatePort=%s %s %s %d%");
    sandbox.lang.WriteLanguageFile(QStringLiteral("Polski.lng"), polish);
    sandbox.WriteFile(QStringLiteral("T.eep"), ImageBytes("QXAT1 ", 16));
    sandbox.Start();
    WindowSandbox::ClickFile(*Browser().lbFileVer, QStringLiteral("T.eep"));
    sandbox.programmer.model.SetDisconnectAfter(0);  // the port cannot be opened
    EXPECT_EQ(sandbox.RunUpdate(), 1);
    ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
    // The built-in text names the port near its start and at its end, so both places are checked;
    // a text built from the faulty pattern would not begin with these words.
    EXPECT_TRUE(
        sandbox.ui->boxes[0].text.startsWith(QStringLiteral("Błąd otwarcia portu: COM1. Proponowane")));
    EXPECT_TRUE(sandbox.ui->boxes[0].text.endsWith(QStringLiteral("sterowniki dla portu: COM1.")));
}

TEST_F(MainFormRoad, MissingFileRunsNoCycle)
{
    const QString image = sandbox.WriteFile(QStringLiteral("T.eep"), ImageBytes("QXAT1 ", 32));
    sandbox.Start();
    Controls().bUpdate->click();  // nothing current yet
    WindowSandbox::ClickFile(*Browser().lbFileVer, QStringLiteral("T.eep"));
    // The file exists when it is selected and is gone when the button is pressed, so the check has
    // to be made at the press. Box 1 then carries the full path, where box 0 had an empty name.
    QFile::remove(image);
    Controls().bUpdate->click();
    ASSERT_EQ(sandbox.ui->boxes.size(), 2u);
    EXPECT_EQ(sandbox.ui->boxes[0].kind, MessageKind::Information);
    EXPECT_EQ(sandbox.ui->boxes[0].text, QStringLiteral("Brak pliku: "));
    EXPECT_EQ(sandbox.ui->boxes[1].kind, MessageKind::Information);
    EXPECT_EQ(sandbox.ui->boxes[1].text, QStringLiteral("Brak pliku: ") + image);
    EXPECT_TRUE(sandbox.programmer.openedNames.empty());
    EXPECT_FALSE(sandbox.Main().CycleRunning());
}

TEST_F(MainFormRoad, ClosedFileAndFolderChangeFollowTheirRules)
{
    const QByteArray image = ImageBytes("QXAS2 ", 700);
    sandbox.WriteFile(QStringLiteral("S.eep"), image);
    QDir(sandbox.Folder()).mkdir(QStringLiteral("other"));
    sandbox.Start();
    WindowSandbox::ClickFile(*Browser().lbFileVer, QStringLiteral("S.eep"));
    ASSERT_EQ(Controls().rcName->text(), QStringLiteral("ZUN SAT v.2"));

    // Another folder hides the picture, yet the image stays current and is what gets written.
    Browser().lbDirectory->SetDirectory(sandbox.Path("other"));
    EXPECT_FALSE(Controls().rcImage->isVisible());
    EXPECT_EQ(Controls().rcName->text(), QStringLiteral("..."));
    EXPECT_EQ(sandbox.RunUpdate(), 0);
    EXPECT_EQ(Memory(), Padded(image));

    Controls().mCloseFile->trigger();
    EXPECT_TRUE(sandbox.Main().CurrentFileName().isEmpty());
    // Closing, unlike the folder change, drops the current image, so this press acts as if nothing
    // had been loaded. Box 0 is the success message of the earlier run.
    Controls().bUpdate->click();
    ASSERT_EQ(sandbox.ui->boxes.size(), 2u);
    EXPECT_EQ(sandbox.ui->boxes[1].text, QStringLiteral("Brak pliku: "));
}

TEST_F(MainFormRoad, OpenFileCommandAimsTheBrowserAndLoads)
{
    QDir(sandbox.Folder()).mkdir(QStringLiteral("remotes"));
    const QString image = sandbox.WriteFile(QStringLiteral("remotes/D.eep"), ImageBytes("QXAD1 ", 128));
    sandbox.Start();
    // One answer is used for each opening of the file box, in this order; the empty string stands
    // for a cancel.
    sandbox.ui->fileAnswers = {QString(), image};
    Controls().mOpenFile->trigger();  // cancelled
    EXPECT_TRUE(sandbox.Main().CurrentFileName().isEmpty());
    Controls().mOpenFile->trigger();
    EXPECT_EQ(sandbox.ui->askedFileFilters.last(), QStringLiteral("All File (*.eez)"));
    EXPECT_EQ(sandbox.Main().CurrentFileName(), image);
    EXPECT_EQ(Controls().rcName->text(), QStringLiteral("ZUN DVD"));
    // The browser moves to the folder of the chosen file, while edSrcFolder receives the full path
    // of the file itself.
    EXPECT_EQ(Browser().lbFile->Directory(), sandbox.Path("remotes"));
    EXPECT_EQ(Tab().edSrcFolder->text(), image);
}

}  // namespace
}  // namespace zun::test

namespace zun::test {
namespace {

struct ColouredButtonCase {
    const char* name;  // the button's object name
    QColor colour;  // its text's colour while enabled
};

class ColouredButton : public ::testing::TestWithParam<ColouredButtonCase> {};

// Whether any pixel of the button's picture is near the colour (the text's core; greys and the
// style's own blues and frames are far from it).
bool DrawnInColour(QWidget& button, const QColor& colour)
{
    const QImage picture = button.grab().toImage();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // The distance is the sum of the three channel differences, which leaves room for
            // smoothed text edges. Against (192, 0, 0) a pixel of (200, 20, 20) gives 8 + 20 + 20
            // = 48 and counts, while mid grey (128, 128, 128) gives 64 + 128 + 128 = 320 and does
            // not.
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                    + std::abs(pixel.blue() - colour.blue())
                < 60) {
                return true;
            }
        }
    }
    return false;
}

TEST_P(ColouredButton, IsColouredOnlyWhileEnabled)
{
    const ColouredButtonCase& row = GetParam();
    WindowSandbox sandbox;
    app::TMainForm& main = sandbox.Start({QStringLiteral("/i")});
    auto* button = main.findChild<QPushButton*>(QLatin1String(row.name));
    ASSERT_NE(button, nullptr);
    // Set by hand so that the check does not depend on the state start-up left the button in.
    button->setEnabled(true);
    EXPECT_TRUE(DrawnInColour(*button, row.colour));
    button->setEnabled(false);
    EXPECT_FALSE(DrawnInColour(*button, row.colour));
    // btnDestFolder is not among the coloured buttons and serves as the reference: a disabled
    // coloured button must have the same text colour as an ordinary one.
    EXPECT_EQ(button->palette().color(QPalette::Disabled, QPalette::ButtonText),
              main.Compression().Controls().btnDestFolder->palette().color(QPalette::Disabled,
                                                                           QPalette::ButtonText));
}

INSTANTIATE_TEST_SUITE_P(Buttons, ColouredButton,
                         ::testing::Values(ColouredButtonCase{"bUpdate", QColor(0xC0, 0x00, 0x00)},
                                           ColouredButtonCase{"bInstruction", QColor(0x00, 0x00, 0x80)},
                                           ColouredButtonCase{"btnCompress", QColor(0xC0, 0x00, 0x00)},
                                           ColouredButtonCase{"btnUnCompress", QColor(0x00, 0x00, 0x80)}),
                         [](const ::testing::TestParamInfo<ColouredButtonCase>& row) {
                             // GoogleTest builds the test's name from this string, so the names
                             // must be unique and hold just letters, digits and underscores.
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace zun::test
