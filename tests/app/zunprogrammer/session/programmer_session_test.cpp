// The programmer's session alone, as the window drives it but without any window: the commands
// against the virtual programmer, each ending in one typed outcome.
#include "gated_lines.h"
#include "programmer_session.h"
#include "sim_programmer.h"

#include "archive_job.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Failure messages show file names as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace zun::test {
namespace {

using session::Command;
using session::Outcome;
using session::ProgrammerSession;
using session::Result;

QByteArray ImageOf(const char* signature, int length)
{
    QByteArray bytes(signature);
    for (int i = static_cast<int>(bytes.size()); i < length; ++i) {
        bytes.append(static_cast<char>((i * 5 + 1) & 0x7F));
    }
    return bytes;
}

QByteArray Content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<std::uint8_t> AsVector(const QByteArray& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// A session on the virtual programmer (its port "COM1"), with T.eep in a folder of its own made
// current, and what the session says, in order.
class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        programmer.Attach(session.Engine());
        session.SetPort({QStringLiteral("COM1"), QStringLiteral("COM1")});
        QObject::connect(&session, &ProgrammerSession::Busy, &session,
                         [this](Command command) { heard.push_back("busy " + Name(command)); });
        QObject::connect(&session, &ProgrammerSession::Progress, &session, [this](int maximum, int) {
            if (heard.empty() || heard.back() != "progress") {
                heard.push_back("progress");
            }
            lastMaximum = maximum;
        });
        QObject::connect(&session, &ProgrammerSession::Finished, &session, [this](const Outcome& outcome) {
            heard.push_back("finished " + Name(outcome.command));
            outcomes.push_back(outcome);
        });
        QFile file(Path(QStringLiteral("T.eep")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image);
        file.close();
        files::ArchiveView nothingShown;
        ASSERT_EQ(session.MakeCurrent(Path(QStringLiteral("T.eep")), nothingShown).stop,
                  files::LoadStop::None);
    }

    static std::string Name(Command command)
    {
        switch (command) {
        case Command::Update:
            return "update";
        case Command::Backup:
            return "backup";
        case Command::Read:
            return "read";
        case Command::SaveMemory:
            return "save memory";
        case Command::SaveTrace:
            return "save trace";
        }
        return "?";
    }

    QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Waits, in the event loop, until the session has said `count` outcomes in all.
    void AwaitOutcomes(std::size_t count)
    {
        QEventLoop loop;
        QTimer guard;  // a cycle that never ends fails the test instead of hanging it
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto connection = QObject::connect(&session, &ProgrammerSession::Finished, &loop, [&] {
            if (outcomes.size() >= count) {
                loop.quit();
            }
        });
        if (outcomes.size() < count) {
            guard.start(120000);
            loop.exec();
        }
        QObject::disconnect(connection);
        ASSERT_GE(outcomes.size(), count) << "the session did not end its command";
    }

    std::vector<std::uint8_t> Remote() const
    {
        const auto& memory = programmer.model.Memory();
        return {memory.begin(), memory.end()};
    }

    QTemporaryDir folder;
    SimProgrammer programmer;
    ProgrammerSession session;
    const QByteArray image = ImageOf("QXAT1 ", 1500);
    std::vector<std::string> heard;
    std::vector<Outcome> outcomes;
    int lastMaximum = -1;
};

using SessionCycle = SessionFixture;

TEST_F(SessionCycle, WritesTheCurrentImageAndEndsInOneOutcome)
{
    EXPECT_EQ(session.CurrentFileName(), Path(QStringLiteral("T.eep")));
    ASSERT_TRUE(session.Model());
    EXPECT_STREQ(session.Model()->name, "ZUN TV");

    session.Update();
    EXPECT_TRUE(session.IsBusy());
    AwaitOutcomes(1);

    EXPECT_FALSE(session.IsBusy());
    EXPECT_EQ(heard, (std::vector<std::string>{"busy update", "progress", "finished update"}));
    EXPECT_GT(lastMaximum, 0);
    const Outcome& outcome = outcomes.front();
    EXPECT_EQ(outcome.result, Result::Success);
    EXPECT_EQ(outcome.EngineCode(), 0);
    EXPECT_EQ(outcome.port.shownName, QStringLiteral("COM1"));
    EXPECT_EQ(outcome.image, Path(QStringLiteral("T.eep")));
    EXPECT_EQ(programmer.openedNames, (std::vector<std::string>{"COM1"}));
    const std::vector<std::uint8_t> written = ExpectedMemory(AsVector(image));
    EXPECT_EQ(Remote(), written);
    // The memory the cycle proved is the session's last known memory.
    EXPECT_EQ(session.LastMemory().bytes, written);
    EXPECT_EQ(session.LastMemory().readBy, Command::Update);
    EXPECT_TRUE(session.HasTrace());
}

struct FailureCase {
    const char* title;
    std::function<void(SimProgrammer&)> fault;
    Result result;
    FailureDetail::Phase phase;  // Phase::None: the port's reason is the detail
};

void PrintTo(const FailureCase& row, std::ostream* out)
{
    *out << row.title;
}

class SessionFailure : public SessionFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SessionFailure, ComesWithItsDetailAndLeavesNoMemoryKnown)
{
    const FailureCase& row = GetParam();
    session.Read();
    AwaitOutcomes(1);
    ASSERT_EQ(outcomes[0].result, Result::Success);
    ASSERT_TRUE(session.LastMemory().readBy);

    row.fault(programmer);
    session.Update();
    AwaitOutcomes(2);
    const Outcome& outcome = outcomes[1];
    EXPECT_EQ(outcome.command, Command::Update);
    EXPECT_EQ(outcome.result, row.result);
    EXPECT_EQ(outcome.EngineCode(), static_cast<int>(row.result));
    if (row.phase == FailureDetail::Phase::None) {
        EXPECT_FALSE(outcome.portError.isEmpty());
        EXPECT_TRUE(outcome.portError.contains(QStringLiteral("COM1"))) << outcome.portError.toStdString();
    } else {
        EXPECT_EQ(outcome.failure.phase, row.phase);
        EXPECT_EQ(FailureText(outcome.failure), FailureText(session.Engine().Failure()));
        EXPECT_TRUE(outcome.portError.isEmpty());
    }
    EXPECT_FALSE(session.LastMemory().readBy);
    EXPECT_TRUE(session.LastMemory().bytes.empty());
    EXPECT_FALSE(session.IsBusy());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SessionFailure,
    ::testing::Values(FailureCase{"BoxDisconnected", [](SimProgrammer& p) { p.model.SetDisconnectAfter(0); },
                                  Result::PortNotOpened, FailureDetail::Phase::None},
                      FailureCase{
                          "RemoteUnpowered",
                          [](SimProgrammer& p) { p.model.SetFault(sim::Eeprom24C16Model::Fault::Unpowered); },
                          Result::NoAnswer, FailureDetail::Phase::BusRecovery},
                      FailureCase{"ByteRefused", [](SimProgrammer& p) { p.model.SetRefusedAddress(0x25A); },
                                  Result::MemoryFailed, FailureDetail::Phase::PageWrite},
                      FailureCase{"PageProtected", [](SimProgrammer& p) { p.model.SetWriteProtectedPage(3); },
                                  Result::MemoryFailed, FailureDetail::Phase::ReadBack}),
    [](const ::testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.title); });

using SessionRead = SessionFixture;

TEST_F(SessionRead, ReadsTheWholeMemoryAndSavesItIntoAFile)
{
    for (std::size_t i = 0; i < programmer.model.Memory().size(); ++i) {
        programmer.model.Memory()[i] = static_cast<std::uint8_t>(i * 13 + 7);
    }
    const std::vector<std::uint8_t> before = Remote();
    session.Read();
    AwaitOutcomes(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"busy read", "progress", "finished read"}));
    EXPECT_EQ(outcomes[0].result, Result::Success);
    EXPECT_EQ(session.LastMemory().bytes, before);
    EXPECT_EQ(session.LastMemory().readBy, Command::Read);
    EXPECT_EQ(programmer.model.PageWrites(), 0u);

    const QString target = Path(QStringLiteral("copy.eep"));
    session.SaveMemory(target);
    ASSERT_EQ(outcomes.size(), 2u);  // a save ends at once
    EXPECT_EQ(outcomes[1].command, Command::SaveMemory);
    EXPECT_EQ(outcomes[1].result, Result::Success);
    EXPECT_EQ(outcomes[1].savedFile, target);
    EXPECT_EQ(AsVector(Content(target)), before);

    const QString unwritable = Path(QStringLiteral("missing/copy.eep"));
    session.SaveMemory(unwritable);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[2].result, Result::SaveFailed);
    EXPECT_EQ(outcomes[2].savedFile, unwritable);
    EXPECT_TRUE(outcomes[2].saveError.contains(QStringLiteral("missing/copy.eep")))
        << outcomes[2].saveError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(unwritable));
}

using SessionTrace = SessionFixture;

TEST_F(SessionTrace, SavesTheLastRunsBusTraceOnceThereIsOne)
{
    EXPECT_FALSE(session.HasTrace());
    session.SaveTrace(Path(QStringLiteral("none.vcd")));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].result, Result::NothingToSave);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("none.vcd"))));

    session.Update();
    AwaitOutcomes(2);
    const QString target = Path(QStringLiteral("cycle.vcd"));
    session.SaveTrace(target);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[2].result, Result::Success);
    EXPECT_EQ(outcomes[2].savedFile, target);
    const QByteArray saved = Content(target);
    EXPECT_EQ(saved, QByteArray::fromStdString(session.Engine().Trace().Vcd()));
    EXPECT_TRUE(saved.contains("$timescale"));
    EXPECT_TRUE(saved.contains("sda_read"));
}

// Updates with the backup policy on, at a fixed time: the copy's name is known beforehand.
class SessionBackup : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        backups = Path(QStringLiteral("backups"));
        session.SetBackupBeforeUpdate(true);
        session.SetBackupFolder(backups);
        session.SetBackupClock([] { return QDateTime(QDate(2026, 12, 15), QTime(19, 30, 5)); });
        for (std::size_t i = 0; i < programmer.model.Memory().size(); ++i) {
            programmer.model.Memory()[i] = static_cast<std::uint8_t>(i * 3 + 1);
        }
        former = Remote();
    }

    QString Backup(const char* name) const { return QDir(backups).filePath(QLatin1String(name)); }

    QString backups;
    std::vector<std::uint8_t> former;
};

TEST_F(SessionBackup, KeepsTheFormerMemoryThenWrites)
{
    session.Update();
    AwaitOutcomes(2);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"busy backup", "progress", "busy update", "finished backup",
                                        "progress", "finished update"}));
    EXPECT_EQ(outcomes[0].command, Command::Backup);
    EXPECT_EQ(outcomes[0].result, Result::Success);
    EXPECT_EQ(outcomes[0].savedFile, Backup("2026-12-15_193005_T.eep"));
    EXPECT_EQ(AsVector(Content(outcomes[0].savedFile)), former);
    EXPECT_EQ(outcomes[1].command, Command::Update);
    EXPECT_EQ(outcomes[1].result, Result::Success);
    EXPECT_EQ(Remote(), ExpectedMemory(AsVector(image)));
}

#ifndef _WIN32
// A link planted in the backups folder under the copy's name, leading nowhere: the copy takes the
// next name, the link stays as it was, and nothing appears where it leads; an earlier copy of
// that time stays too.
TEST_F(SessionBackup, NeverFollowsALinkPlantedUnderTheCopysName)
{
    ASSERT_TRUE(QDir().mkpath(backups));
    const QString target = Path(QStringLiteral("planted-target"));
    ASSERT_TRUE(QFile::link(target, Backup("2026-12-15_193005_T.eep")));
    {
        QFile earlier(Backup("2026-12-15_193005_T-2.eep"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier copy");
    }

    session.Update();
    AwaitOutcomes(2);
    EXPECT_EQ(outcomes[0].result, Result::Success);
    EXPECT_EQ(outcomes[0].savedFile, Backup("2026-12-15_193005_T-3.eep"));
    EXPECT_EQ(AsVector(Content(outcomes[0].savedFile)), former);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(QFileInfo(Backup("2026-12-15_193005_T.eep")).symLinkTarget(), target);
    EXPECT_EQ(Content(Backup("2026-12-15_193005_T-2.eep")), QByteArray("earlier copy"));
    EXPECT_EQ(outcomes[1].result, Result::Success);
}
#endif

TEST_F(SessionBackup, ACopyThatCannotBeSavedStopsTheUpdateBeforeAnythingIsWritten)
{
    QFile notAFolder(backups);  // a file where the folder would be
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    session.Update();
    AwaitOutcomes(1);
    EXPECT_EQ(outcomes[0].command, Command::Backup);
    EXPECT_EQ(outcomes[0].result, Result::SaveFailed);
    EXPECT_FALSE(outcomes[0].saveError.isEmpty());
    EXPECT_FALSE(session.IsBusy());
    EXPECT_EQ(programmer.model.PageWrites(), 0u);
    EXPECT_EQ(Remote(), former);
}

using SessionWhileBusy = SessionFixture;

TEST_F(SessionWhileBusy, RefusesEveryOtherCommandAndTheImageStays)
{
    Gate gate;
    session.Engine().SetSerialPortOpener(GatedOpener(programmer.Opener(), gate));
    QFile other(Path(QStringLiteral("S.eep")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(ImageOf("QXAS1 ", 64));
    other.close();

    session.Update();
    gate.AwaitArrival();
    session.Update();
    session.Read();
    session.SaveMemory(Path(QStringLiteral("copy.eep")));
    session.SaveTrace(Path(QStringLiteral("cycle.vcd")));
    ASSERT_EQ(outcomes.size(), 4u);  // each refusal at once
    for (const Outcome& refused : outcomes) {
        EXPECT_EQ(refused.result, Result::Busy) << Name(refused.command);
    }
    files::ArchiveView nothingShown;
    EXPECT_EQ(session.MakeCurrent(Path(QStringLiteral("S.eep")), nothingShown).stop, files::LoadStop::Busy);
    session.CloseFile();
    EXPECT_EQ(session.CurrentFileName(), Path(QStringLiteral("T.eep")));
    EXPECT_EQ(session.Engine().Image(), AsVector(image));
    EXPECT_FALSE(session.HasTrace());

    // Asked to stop, the cycle still ends whole: only a step after it would not be taken.
    session.Stop();
    gate.Open();
    AwaitOutcomes(5);
    EXPECT_EQ(outcomes[4].command, Command::Update);
    EXPECT_EQ(outcomes[4].result, Result::Success);
    EXPECT_EQ(programmer.openedNames.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("copy.eep"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("cycle.vcd"))));
}

}  // namespace
}  // namespace zun::test
