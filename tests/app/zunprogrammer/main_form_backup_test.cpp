// Reading the remote's memory from the window: into a file, as a backup before each update, and
// the last cycle's bus trace saved as a file.
#include "window_sandbox.h"

#include "failure_detail_text.h"
#include "programmer_session.h"
#include "widgets/file_list_box.h"

#include "zun/localisation/ini_file.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zun::test {
namespace {

// The bytes are copied, so the result is a snapshot that later writes to the model do not change.
// The tests rely on this to compare before with after.
QByteArray Remote(const SimProgrammer& programmer)
{
    const auto& memory = programmer.model.Memory();
    return QByteArray(reinterpret_cast<const char*>(memory.data()), static_cast<qsizetype>(memory.size()));
}

// What the remote holds before anything is written to it.
void FillRemote(SimProgrammer& programmer, std::uint8_t seed)
{
    // Byte i is (i * 13 + seed) modulo 256: with seed 0x21 the first bytes are 0x21, 0x2E and
    // 0x3B. As 13 is odd, all 256 values appear before the pattern repeats, so shifted or constant
    // data would not compare equal. The same seed gives the same contents again.
    auto& memory = programmer.model.Memory();
    for (std::size_t i = 0; i < memory.size(); ++i) {
        memory[i] = static_cast<std::uint8_t>((i * 13 + seed) & 0xFF);
    }
}

// Gives an empty array for a missing file as well as for an empty one.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lookup keeps a reference to the window, so it must not outlive it. The cast is there to
// reach Language() through a const window; the result is the text the window itself would show for
// the key.
app::TextLookup LookupOf(const app::TMainForm& main)
{
    return [&main](const QString& key, const QString& text) {
        return const_cast<app::TMainForm&>(main).Language().LookupText(key, text);
    };
}

// The window with T.eep current, an image the remote does not hold yet.
class ReadFixture : public ::testing::Test {
protected:
    // The backup folder goes into the context before Start. Once the window runs, a change has to
    // be handed to the session too, as the failing backup test does. The remote's pattern differs
    // from `image`, so an update or a missing one shows in the memory.
    void SetUp() override
    {
        sandbox.context.backupFolder = sandbox.Path(QStringLiteral("backups"));
        sandbox.WriteFile(QStringLiteral("T.eep"), image);
        FillRemote(sandbox.programmer, 0x21);
        sandbox.Start();
        WindowSandbox::ClickFile(*sandbox.Main().Browser().Controls().lbFileVer, QStringLiteral("T.eep"));
    }

    // Chooses "Odczytaj pamięć pilota do pliku…" and waits for the read and what follows it.
    int RunRead()
    {
        // The spy is created before the command, so a read that ends inside trigger() is still
        // recorded.
        QSignalSpy finished(&sandbox.Main(), &app::TMainForm::ReadFinished);
        sandbox.Main().Controls().mReadMemory->trigger();
        // The wait is entered only if the signal has not come yet, since wait() looks for a
        // further one. After two minutes the read counts as hung, and -1 is returned, which no
        // test here expects as a result.
        if (finished.isEmpty() && !finished.wait(120000)) {
            ADD_FAILURE() << "the read did not end";
            return -1;
        }
        return finished.takeFirst().at(0).toInt();
    }

    // Hidden files are included so that a half-written copy would be counted. A folder that does
    // not exist gives an empty list, which is how a test sees that no backup was made.
    QStringList Backups() const
    {
        return QDir(sandbox.context.backupFolder).entryList(QDir::Files | QDir::Hidden);
    }

    WindowSandbox sandbox;
    const QByteArray image = ImageBytes("QXAT1 ", 2048);
};

using ReadIntoFile = ReadFixture;

TEST_F(ReadIntoFile, SavesTheRemotesBytesUnderTheChosenName)
{
    const QByteArray before = Remote(sandbox.programmer);
    const QString target = sandbox.Path(QStringLiteral("copy.eep"));
    // Queued before the read because the chooser opens as soon as the bytes are there, while
    // RunRead is still waiting.
    sandbox.ui->saveAnswers = QStringList{target};
    bool disabledDuringRead = false;
    // The progress bar's changes serve as the moments at which to look at the button during the
    // read. The flag only ever goes from false to true, so one sight of a disabled button is
    // enough.
    QObject::connect(
        sandbox.Main().Controls().ProgressBar, &QProgressBar::valueChanged, &sandbox.Main(),
        [&] { disabledDuringRead = disabledDuringRead || !sandbox.Main().Controls().bUpdate->isEnabled(); });

    EXPECT_EQ(RunRead(), 0);
    EXPECT_TRUE(disabledDuringRead);
    ASSERT_EQ(sandbox.ui->askedSaveFiles.size(), 1);
    // The suggested name is the date, the time and the current image's name. Only its shape is
    // checked, as the clock's value is not known to the test.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(/\d{4}-\d\d-\d\d_\d{6}_T\.eep$)"))
                    .match(sandbox.ui->askedSaveFiles[0])
                    .hasMatch())
        << sandbox.ui->askedSaveFiles[0].toStdString();
    EXPECT_EQ(sandbox.ui->askedSaveFilters[0], QStringLiteral("*.eep"));
    EXPECT_EQ(ReadFile(target), before);
    EXPECT_EQ(Remote(sandbox.programmer), before);  // nothing written
    EXPECT_EQ(sandbox.programmer.model.PageWrites(), 0u);
    ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
    EXPECT_EQ(sandbox.ui->boxes[0].kind, app::MessageKind::Information);
    EXPECT_EQ(sandbox.ui->boxes[0].text, QStringLiteral("Pamięć pilota zapisana w pliku: ") + target);
    EXPECT_TRUE(sandbox.Main().Controls().bUpdate->isEnabled());
}

TEST_F(ReadIntoFile, CancelledChooserSavesNothing)
{
    // No answer is queued, so the chooser comes back cancelled. The read itself succeeded, and the
    // result is still 0: cancelling is not an error and shows no box.
    EXPECT_EQ(RunRead(), 0);
    EXPECT_EQ(sandbox.ui->askedSaveFiles.size(), 1);
    EXPECT_TRUE(sandbox.ui->boxes.empty());
    EXPECT_EQ(QDir(sandbox.Folder()).entryList({QStringLiteral("*.eep")}, QDir::Files),
              QStringList{QStringLiteral("T.eep")});
}

TEST_F(ReadIntoFile, FailedReadSavesNothingAndShowsWhereItStopped)
{
    // Each fault stops the read at a different step and has its own result: 2 without power, 3
    // when no memory answers.
    const std::pair<sim::Eeprom24C16Model::Fault, int> faults[] = {
        {sim::Eeprom24C16Model::Fault::Unpowered, 2}, {sim::Eeprom24C16Model::Fault::Absent, 3}};
    for (const auto& [fault, result] : faults) {
        sandbox.ui->boxes.clear();
        // An answer is queued although none should be asked for: if the chooser did open, copy.eep
        // would appear and the checks below would catch it.
        sandbox.ui->saveAnswers = QStringList{sandbox.Path(QStringLiteral("copy.eep"))};
        sandbox.programmer.model.SetFault(fault);
        EXPECT_EQ(RunRead(), result);
        EXPECT_TRUE(sandbox.ui->askedSaveFiles.isEmpty());
        EXPECT_FALSE(QFile::exists(sandbox.Path(QStringLiteral("copy.eep"))));
        ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
        EXPECT_EQ(sandbox.ui->boxes[0].kind, app::MessageKind::Error);
        // Built from the engine's failure of the cycle just ended, so it has to be taken before
        // the next pass starts another one.
        const QString detail =
            app::FailureDetailText(sandbox.Main().Engine().Failure(), LookupOf(sandbox.Main()));
        EXPECT_FALSE(detail.isEmpty());
        EXPECT_EQ(sandbox.ui->boxes[0].detail, detail);
        EXPECT_TRUE(sandbox.Main().Controls().mReadMemory->isEnabled());
    }
    // The boxes are cleared at the start of each pass, so this looks at the last fault's box only,
    // the one for the absent memory.
    EXPECT_TRUE(sandbox.ui->boxes[0].text.startsWith(QStringLiteral("Błąd odczytu pamięci.")));
}

// Closing the window while the remote is read waits for the read, then closes: no file is asked
// for, and no update follows a backup.
TEST(ClosingDuringARead, WaitsForItAndStartsNothingAfter)
{
    for (const bool backup : {false, true}) {
        SCOPED_TRACE(backup ? "backup" : "into a file");
        // A new sandbox for each pass, since the window is closed at the end of the one before and
        // the setting would be remembered.
        WindowSandbox sandbox;
        sandbox.context.backupFolder = sandbox.Path(QStringLiteral("backups"));
        sandbox.WriteFile(QStringLiteral("T.eep"), ImageBytes("QXAT1 ", 2048));
        app::TMainForm& main = sandbox.Start();
        WindowSandbox::ClickFile(*main.Browser().Controls().lbFileVer, QStringLiteral("T.eep"));
        // With an answer ready, a chooser opened by mistake would leave copy.eep behind.
        sandbox.ui->saveAnswers = QStringList{sandbox.Path(QStringLiteral("copy.eep"))};
        QSignalSpy read(&main, &app::TMainForm::ReadFinished);
        // Both branches start with a read. With the backup setting on, the update button reads the
        // remote first and would write only afterwards, so close() arrives while that read is
        // under way.
        if (backup) {
            main.Controls().mBackupBeforeUpdate->trigger();
            main.Controls().bUpdate->click();
        } else {
            main.Controls().mReadMemory->trigger();
        }
        EXPECT_FALSE(main.close());  // the read's end arrives through the event loop
        ASSERT_TRUE(read.wait(120000));
        EXPECT_EQ(read.takeFirst().at(0).toInt(), 0);
        // The refused close is remembered: when the read ends the window goes away without being
        // asked again.
        EXPECT_FALSE(main.isVisible());
        EXPECT_TRUE(sandbox.ui->askedSaveFiles.isEmpty());
        EXPECT_FALSE(QFile::exists(sandbox.Path(QStringLiteral("copy.eep"))));
        EXPECT_FALSE(main.CycleRunning());
        // In the backup case a page write here would mean that the update went on after the window
        // was told to close.
        EXPECT_EQ(sandbox.programmer.model.PageWrites(), 0u);
    }
}

using SaveBusTrace = ReadFixture;

TEST_F(SaveBusTrace, OfferedOnceACycleHasRunAndSavesItsDump)
{
    QAction& save = *sandbox.Main().Controls().mSaveTrace;
    EXPECT_FALSE(save.isEnabled());
    // Triggering a disabled action does nothing in Qt, so no chooser may have been asked for.
    save.trigger();
    EXPECT_TRUE(sandbox.ui->askedSaveFiles.isEmpty());

    EXPECT_EQ(sandbox.RunUpdate(), 0);
    EXPECT_TRUE(save.isEnabled());
    save.trigger();  // cancelled
    ASSERT_EQ(sandbox.ui->askedSaveFiles.size(), 1);
    // The suggestion is the current image's name with the extension changed, in the image's own
    // folder: T.eep gives T.vcd.
    EXPECT_EQ(sandbox.ui->askedSaveFiles[0], sandbox.Path(QStringLiteral("T.vcd")));
    EXPECT_EQ(sandbox.ui->askedSaveFilters[0], QStringLiteral("*.vcd"));
    EXPECT_FALSE(QFile::exists(sandbox.Path(QStringLiteral("T.vcd"))));

    const QString target = sandbox.Path(QStringLiteral("cycle.vcd"));
    sandbox.ui->saveAnswers = QStringList{target};
    save.trigger();
    const QByteArray saved = ReadFile(target);
    // The engine keeps the trace after the cycle has ended, so it can be saved more than once, and
    // a cancelled chooser does not use it up.
    EXPECT_EQ(saved, QByteArray::fromStdString(sandbox.Main().Engine().Trace().Vcd()));
    EXPECT_TRUE(saved.contains("$timescale"));
    EXPECT_TRUE(saved.contains("sda_read"));
    EXPECT_EQ(sandbox.ui->boxes.size(), 1u);  // the update's own box only
}

TEST_F(SaveBusTrace, AFileThatCannotBeWrittenIsAnErrorWithTheSystemsReason)
{
    EXPECT_EQ(sandbox.RunUpdate(), 0);
    // The folder "missing" does not exist and saving does not create it, which makes the write
    // fail on each platform.
    const QString target = sandbox.Path(QStringLiteral("missing/cycle.vcd"));
    sandbox.ui->saveAnswers = QStringList{target};
    sandbox.Main().Controls().mSaveTrace->trigger();
    // Box 0 is the update's own message, box 1 the failed save.
    ASSERT_EQ(sandbox.ui->boxes.size(), 2u);
    EXPECT_EQ(sandbox.ui->boxes[1].kind, app::MessageKind::Error);
    EXPECT_EQ(sandbox.ui->boxes[1].text, QStringLiteral("Nie udało się zapisać pliku: ") + target);
    EXPECT_FALSE(sandbox.ui->boxes[1].detail.isEmpty());
}

using BackupBeforeUpdate = ReadFixture;

TEST_F(BackupBeforeUpdate, SettingIsOffByDefaultAndRemembered)
{
    QAction* backup = sandbox.Main().Controls().mBackupBeforeUpdate;
    EXPECT_TRUE(backup->isCheckable());
    EXPECT_FALSE(backup->isChecked());
    backup->trigger();
    // The fallback is the opposite of the value expected: 0 here, 1 below. A key that was never
    // written would therefore fail the check instead of passing by default.
    EXPECT_EQ(IniFile(sandbox.SettingsPath()).ReadInteger("Config", "Backup", 0), 1);
    // Stop and Start replace the window, so `backup` must not be used from here on; the action is
    // fetched again from the new one.
    sandbox.Stop();
    sandbox.Start();
    EXPECT_TRUE(sandbox.Main().Controls().mBackupBeforeUpdate->isChecked());
    sandbox.Main().Controls().mBackupBeforeUpdate->trigger();
    sandbox.Stop();
    EXPECT_EQ(IniFile(sandbox.SettingsPath()).ReadInteger("Config", "Backup", 1), 0);
    sandbox.Start();
    EXPECT_FALSE(sandbox.Main().Controls().mBackupBeforeUpdate->isChecked());
}

TEST_F(BackupBeforeUpdate, KeepsTheRemotesFormerContentsThenWrites)
{
    const QByteArray before = Remote(sandbox.programmer);
    EXPECT_EQ(sandbox.RunUpdate(), 0);
    EXPECT_TRUE(Backups().isEmpty());  // off: the update's road is unchanged

    // The first update left `image` in the remote. Refilling with the same seed brings back
    // exactly the bytes held in `before`, so the backup can be compared with them.
    FillRemote(sandbox.programmer, 0x21);
    sandbox.Main().Controls().mBackupBeforeUpdate->trigger();
    EXPECT_EQ(sandbox.RunUpdate(), 0);
    const QStringList backups = Backups();
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\d_\d{6}_T\.eep$)")).match(backups[0]).hasMatch())
        << backups[0].toStdString();
    EXPECT_EQ(ReadFile(sandbox.context.backupFolder + QLatin1Char('/') + backups[0]), before);
    // Together with the backup's bytes this proves the order: the copy holds the old contents and
    // the remote the new, so the read came before the first write.
    EXPECT_EQ(Remote(sandbox.programmer), image);
    ASSERT_EQ(sandbox.ui->boxes.size(), 2u);
    EXPECT_EQ(sandbox.ui->boxes[1].text, QStringLiteral("Aktualizacja zakończona powodzeniem."));
}

TEST_F(BackupBeforeUpdate, AFailedBackupStopsTheUpdateBeforeAnythingIsWritten)
{
    struct Row {
        const char* title;
        bool remoteAbsent;
        bool folderUnwritable;
        const char* secondLine;
    };
    // The two ways a backup can fail: the remote cannot be read, or it is read and the copy cannot
    // be stored. The box's second part tells which one it was.
    const Row rows[] = {
        {"read fails", true, false, "Błąd odczytu pamięci."},
        {"copy cannot be saved", false, true, "Nie udało się zapisać pliku: "},
    };
    // Done once, outside the loop: each trigger flips the setting, so a second one would turn the
    // backup off.
    sandbox.Main().Controls().mBackupBeforeUpdate->trigger();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        sandbox.ui->boxes.clear();
        // Removes the first row's fault, so that the second row gets past the read and fails at
        // saving.
        sandbox.programmer.model.ClearFaults();
        if (row.remoteAbsent) {
            sandbox.programmer.model.SetFault(sim::Eeprom24C16Model::Fault::Absent);
        }
        if (row.folderUnwritable) {
            // A file where the folder would be.
            sandbox.context.backupFolder =
                sandbox.WriteFile(QStringLiteral("not-a-folder"), "x") + "/backups";
            // The window is already running, so the session is told directly; changing the context
            // alone is not relied on.
            sandbox.Main().Session().SetBackupFolder(sandbox.context.backupFolder);
        }
        const QByteArray before = Remote(sandbox.programmer);
        QSignalSpy updated(&sandbox.Main(), &app::TMainForm::UpdateFinished);
        QSignalSpy read(&sandbox.Main(), &app::TMainForm::ReadFinished);
        sandbox.Main().Controls().bUpdate->click();
        ASSERT_TRUE(read.wait(120000));
        // Lets queued events run after the read's end, so an update started from one of them would
        // be noticed by the checks below.
        QCoreApplication::processEvents();
        EXPECT_TRUE(updated.isEmpty());
        EXPECT_EQ(sandbox.programmer.model.PageWrites(), 0u);
        EXPECT_EQ(Remote(sandbox.programmer), before);
        ASSERT_EQ(sandbox.ui->boxes.size(), 1u);
        EXPECT_EQ(sandbox.ui->boxes[0].kind, app::MessageKind::Error);
        // The message has two parts with a blank line between them: first that the update was not
        // started, then the reason. The size is asserted before lines[1] is used.
        const QStringList lines = sandbox.ui->boxes[0].text.split(QStringLiteral("\r\n\r\n"));
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0],
                  QStringLiteral("Kopia zapasowa pamięci pilota nie powiodła się - aktualizacja nie "
                                 "została rozpoczęta."));
        EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8(row.secondLine))) << lines[1].toStdString();
        EXPECT_FALSE(sandbox.ui->boxes[0].detail.isEmpty());
        EXPECT_TRUE(sandbox.Main().Controls().bUpdate->isEnabled());
    }
}

}  // namespace
}  // namespace zun::test
