// A programming cycle in progress: the window stays alive, nothing can reach the engine, and
// closing the window waits for the remote.
#include "gated_lines.h"
#include "window_sandbox.h"

#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/port_combo_box.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zun::test {
namespace {

// Runs a real main window against a simulated programmer and checks what the user can and cannot
// do while a write cycle is under way. A gate behind the serial port opener holds the cycle in the
// middle, so a test can inspect the window, try other commands and ask it to close. The gate is
// then opened, and UpdateFinished brings the result code. The hook for the port is replaced before
// the window starts, and nothing is checked until the cycle has arrived at the gate. Other tests
// look at the window from the onBox hook, while the result box is up.
TEST(CycleInProgress, NothingReachesTheEngineAndClosingWaitsForTheRemote)
{
    WindowSandbox sandbox;
    Gate gate;
    // The sandbox's own hook is kept and called first, so its preparation of the engine still
    // takes place; the gated opener is set after it and is the one that stays.
    const auto prepare = sandbox.context.prepareEngine;
    sandbox.context.prepareEngine = [&](TMemProg& engine) {
        prepare(engine);
        engine.SetSerialPortOpener(GatedOpener(sandbox.programmer.Opener(), gate));
    };
    // Kept in a variable because it is compared twice: with the engine's image while the cycle is
    // held, and with the remote's memory at the end.
    const QByteArray image = ImageBytes("QXAT1 ", 2048);
    sandbox.WriteFile(QStringLiteral("T.eep"), image);
    sandbox.WriteFile(QStringLiteral("S.eep"), ImageBytes("QXAS1 ", 2048));
    sandbox.WriteFile(QStringLiteral("P.eez"), PackageBytes({{"", "P.eep", ImageBytes("QXAD1 ", 10)}}));
    app::TMainForm& main = sandbox.Start();
    const app::MainFormControls& controls = main.Controls();
    const app::FileBrowserControls& browser = main.Browser().Controls();
    WindowSandbox::ClickFile(*browser.lbFileVer, QStringLiteral("T.eep"));

    // The spy has to exist before the click, or an early signal would be missed.
    QSignalSpy finished(&main, &app::TMainForm::UpdateFinished);
    controls.bUpdate->click();
    // Blocks until the cycle has reached the gate. Without it the checks below could look at a
    // window whose cycle has not begun.
    gate.AwaitArrival();
    EXPECT_TRUE(main.CycleRunning());

    // Every way to start another cycle, change the port or make a file current is shut.
    for (QAction* action : {controls.mUpdate, controls.mOpenFile, controls.mCloseFile}) {
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    }
    for (QWidget* widget :
         std::initializer_list<QWidget*>{controls.bUpdate, controls.cbCom, browser.cbDrive,
                                         browser.lbDirectory, browser.lbFile, browser.lbFileVer}) {
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    }
    // The commands are also triggered from code, so being greyed out is not the only thing tested:
    // neither may start a cycle or ask for a file.
    controls.mUpdate->trigger();
    controls.mOpenFile->trigger();
    // Both files carry another signature than T.eep, so a load that slipped through would show in
    // the name and in the image.
    WindowSandbox::ClickFile(*browser.lbFileVer, QStringLiteral("S.eep"));
    WindowSandbox::ClickFile(*browser.lbFile, QStringLiteral("P.eez"));
    EXPECT_EQ(main.CurrentFileName(), sandbox.Path("T.eep"));
    // The name alone is not enough, since the bytes about to be written could change behind it;
    // length and content are both compared.
    EXPECT_EQ(std::vector<std::uint8_t>(main.Engine().Image().begin(), main.Engine().Image().end()),
              std::vector<std::uint8_t>(image.begin(), image.end()));
    EXPECT_TRUE(sandbox.ui->askedFileFolders.isEmpty());

    // Closing is put off until the remote has been written; the window says so.
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(controls.statusFile->text().isEmpty());

    gate.Open();
    // The wait runs the event loop and ends as soon as the signal comes; 120000 ms is only the
    // upper limit.
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_EQ(finished.takeFirst().at(0).toInt(), 0);
    ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
    EXPECT_EQ(sandbox.ui->boxes[0].text, QStringLiteral("Aktualizacja zakończona powodzeniem."));
    // No second call of close() was made: the window went away by itself once the result box had
    // been answered.
    EXPECT_FALSE(main.isVisible());
    const auto& memory = sandbox.programmer.model.Memory();
    // This form of std::equal takes its length from the memory, so the image must be at least as
    // long as the memory.
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), image.begin()));
    // One opening of the port for the whole test shows that none of the attempts above started a
    // second cycle.
    EXPECT_EQ(sandbox.programmer.openedNames.size(), 1u);
}

TEST(CycleInProgress, ControlsComeBackAfterTheResult)
{
    WindowSandbox sandbox;
    sandbox.WriteFile(QStringLiteral("T.eep"), ImageBytes("QXAT1 ", 100));
    sandbox.Start();
    WindowSandbox::ClickFile(*sandbox.Main().Browser().Controls().lbFileVer, QStringLiteral("T.eep"));
    // Starts as true so that the test fails if the box never appears and the hook never runs.
    bool enabledDuringBox = true;
    sandbox.ui->onBox = [&](const RecordingUserInteraction::Box&) {
        enabledDuringBox = sandbox.Main().Controls().bUpdate->isEnabled();
    };
    EXPECT_EQ(sandbox.RunUpdate(), 0);
    EXPECT_FALSE(enabledDuringBox);  // the result is read before anything can start again
    EXPECT_TRUE(sandbox.Main().Controls().bUpdate->isEnabled());
    EXPECT_TRUE(sandbox.Main().Controls().cbCom->isEnabled());
    EXPECT_TRUE(sandbox.Main().Controls().mOpenFile->isEnabled());
}

}  // namespace
}  // namespace zun::test

namespace zun::test {
namespace {

// One outcome of a cycle. A page number of 0 or more makes that page of the simulated remote
// refuse writing, which leads to the given result code.
struct BarCase {
    const char* title;
    int protectedPage;  // -1 none
    int result;
    bool full;  // the bar is full under the result box
};

class ProgressUnderTheResultBox : public ::testing::TestWithParam<BarCase> {};

TEST_P(ProgressUnderTheResultBox, IsFullOnlyWhenTheCycleSucceeded)
{
    const BarCase& row = GetParam();
    WindowSandbox sandbox;
    sandbox.WriteFile(QStringLiteral("T.eep"), ImageBytes("QXAT1 ", 2048));
    app::TMainForm& main = sandbox.Start();
    const QProgressBar& bar = *main.Controls().ProgressBar;
    WindowSandbox::ClickFile(*main.Browser().Controls().lbFileVer, QStringLiteral("T.eep"));
    // The check also keeps -1 away from the cast, which would turn it into page 4294967295.
    if (row.protectedPage >= 0) {
        sandbox.programmer.model.SetWriteProtectedPage(static_cast<std::uint32_t>(row.protectedPage));
    }
    int value = -1;
    int maximum = -1;
    // The bar is read inside the hook because only the state under the open box matters, not what
    // the window does with the bar later.
    sandbox.ui->onBox = [&](const RecordingUserInteraction::Box&) {
        value = bar.value();
        maximum = bar.maximum();
    };
    EXPECT_EQ(sandbox.RunUpdate(), row.result);
    // Guards the next check: if no box came, both values would still be -1 and would pass for a
    // full bar.
    EXPECT_GT(maximum, 0);
    EXPECT_EQ(value == maximum, row.full) << value << " of " << maximum;
}

// In the failing row the first 3 is the protected page and the second the expected result code.
INSTANTIATE_TEST_SUITE_P(Results, ProgressUnderTheResultBox,
                         ::testing::Values(BarCase{"Success", -1, 0, true},
                                           BarCase{"WriteFailed", 3, 3, false}),
                         [](const ::testing::TestParamInfo<BarCase>& row) {
                             return std::string(row.param.title);
                         });

}  // namespace
}  // namespace zun::test

namespace zun::test {
namespace {

struct ClosingNoteCase {
    const char* languageFile;
    const char* note;
};

class ClosingWhileACycleRuns : public ::testing::TestWithParam<ClosingNoteCase> {};

TEST_P(ClosingWhileACycleRuns, ShowsATranslatedNoteThatFits)
{
    const ClosingNoteCase& row = GetParam();
    WindowSandbox sandbox;
    sandbox.SetLanguageFile(row.languageFile);
    Gate gate;
    const auto prepare = sandbox.context.prepareEngine;
    // The cycle has to be held here too, because the note is only on show between the close
    // request and the end of the cycle.
    sandbox.context.prepareEngine = [&](TMemProg& engine) {
        prepare(engine);
        engine.SetSerialPortOpener(GatedOpener(sandbox.programmer.Opener(), gate));
    };
    sandbox.WriteFile(QStringLiteral("T.eep"), ImageBytes("QXAT1 ", 2048));
    app::TMainForm& main = sandbox.Start();
    WindowSandbox::ClickFile(*main.Browser().Controls().lbFileVer, QStringLiteral("T.eep"));
    QSignalSpy finished(&main, &app::TMainForm::UpdateFinished);
    main.Controls().bUpdate->click();
    gate.AwaitArrival();

    EXPECT_FALSE(main.close());
    QCoreApplication::processEvents();  // the layout places the note
    const auto* note = main.findChild<QLabel*>(QStringLiteral("closingNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QString::fromUtf8(row.note));
    // Every line of it is inside the window: wrapped to its width, within its height.
    EXPECT_LE(note->heightForWidth(note->contentsRect().width()), note->contentsRect().height());
    // The label's far corner is mapped into window coordinates and only its x is used; the next
    // line does the same for the left edge.
    EXPECT_LE(note->mapTo(&main, QPoint(note->width(), note->height())).x(), main.width());
    EXPECT_GE(note->mapTo(&main, QPoint(0, 0)).x(), 0);

    gate.Open();
    ASSERT_TRUE(finished.wait(120000));
    // The note's promise is kept: the window closes after the cycle without being asked again.
    EXPECT_FALSE(main.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ClosingWhileACycleRuns,
    ::testing::Values(
        ClosingNoteCase{"Polski.lng",
                        "Trwa aktualizacja pilota - program zakończy się po jej zakończeniu..."},
        ClosingNoteCase{
            "English.lng",
            "The remote is being updated - the program will close when the update has finished..."}),
    [](const ::testing::TestParamInfo<ClosingNoteCase>& row) {
        // A test name may not hold a dot, so the extension is cut off: "Polski.lng" gives
        // "Polski".
        return QString::fromLatin1(row.param.languageFile).section(QLatin1Char('.'), 0, 0).toStdString();
    });

}  // namespace
}  // namespace zun::test
