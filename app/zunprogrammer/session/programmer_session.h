#pragma once

#include "image_file_load.h"
#include "port_choice.h"
#include "remote_models.h"

#include "zun/engine/failure_detail.h"

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zun {
class TMemProg;
}

namespace zun::files {
class ArchiveView;
}

namespace zun::session {

class CycleRunner;

// The commands of a session; each ends in one Outcome.
enum class Command {
    Update,  // a programming cycle of the current image (after a Backup when the policy asks)
    Backup,  // the copy of the remote's memory an update takes first, kept in the backup folder
    Read,  // reading the remote's whole memory
    SaveMemory,  // the memory last read, into a file
    SaveTrace,  // the last run's bus trace, into a file
};

// How a command ended. The first four are the engine's results, under the engine's numbers.
enum class Result {
    Success = 0,
    PortNotOpened = 1,  // the port did not open: Outcome::portError says why
    NoAnswer = 2,  // the remote did not free the bus: Outcome::failure says what the bus showed
    MemoryFailed = 3,  // a page refused, the read-back differed, or a read failed: Outcome::failure
    NoImage,  // no current image, or its file is gone: nothing was done
    NothingToSave,  // no memory read, or no trace recorded, yet
    Busy,  // another command runs: nothing was done
    SaveFailed,  // the file could not be written: Outcome::saveError says why
    Stopped,  // Stop() was asked: the step after this one was not taken
};

// What a command did, as the window and the other listeners need it: one typed value.
struct Outcome {
    Command command = Command::Update;
    Result result = Result::Success;
    // The port the command used, as the user chose it.
    app::PortChoice port;
    // The current image when the command began; empty when there was none.
    QString image;
    // Where the engine stopped and what it saw there (NoAnswer, MemoryFailed).
    FailureDetail failure;
    // Why the port did not open, in the system's words (PortNotOpened).
    QString portError;
    // The file saved (a backup, a memory file, a trace), or the one that could not be (SaveFailed).
    QString savedFile;
    // Why it could not be saved: the file and the system's reason (SaveFailed).
    QString saveError;

    // The engine's result code of an engine result (0 to 3).
    int EngineCode() const { return static_cast<int>(result); }
};

// The last memory read from the remote and the command that read it.
struct RemoteMemory {
    std::vector<std::uint8_t> bytes;  // the whole memory; empty when none is known
    std::optional<Command> readBy;
};

// The programmer as the window program uses it, without any window: the engine (TMemProg,
// FProg) and the thread its runs take, the current image (FFileName, its bytes, its model), the
// port chosen, the last memory read from the remote, the backup policy and its folder. The window
// only calls it and listens to it; a test drives it alone.
//
// One command runs at a time. Update and Read run on the cycle's thread: Busy is emitted as each
// engine run starts, Progress as it goes, and Finished once the command has ended (also when it
// was refused). SaveMemory and SaveTrace end at once, with their Finished. Nothing of the engine
// may be touched while IsBusy(); MakeCurrent and CloseFile refuse then.
class ProgrammerSession final : public QObject {
    Q_OBJECT

public:
    explicit ProgrammerSession(QObject* parent = nullptr);
    ~ProgrammerSession() override;  // waits for a run of the engine still going

    // The engine, for its seams (the ports and the clock a test attaches) and between commands.
    TMemProg& Engine() { return *FProg; }
    const TMemProg& Engine() const { return *FProg; }
    bool IsBusy() const;

    // The port every following command opens.
    void SetPort(const app::PortChoice& port);
    const app::PortChoice& Port() const { return port_; }

    // Makes a file current: a package is unpacked beside itself (its work shown by `view`) and its
    // last image taken; an image of a known model becomes the image every update writes. A load
    // that ends early leaves no file current. Refused (LoadStop::Busy) while a command runs.
    files::LoadedFile MakeCurrent(const QString& fileName, files::ArchiveView& view);
    void CloseFile();
    const QString& CurrentFileName() const { return FFileName; }
    const std::optional<app::RemoteModel>& Model() const { return model_; }

    // Whether every update first reads the remote and keeps the copy in the backup folder.
    void SetBackupBeforeUpdate(bool on) { backupBeforeUpdate_ = on; }
    bool BackupBeforeUpdate() const { return backupBeforeUpdate_; }
    void SetBackupFolder(const QString& folder) { backupFolder_ = folder; }
    const QString& BackupFolder() const { return backupFolder_; }
    // The clock whose time names the copies; the system's unless set.
    void SetBackupClock(std::function<QDateTime()> now) { backupClock_ = std::move(now); }

    // What the last read, backup or update read from the remote (an update that succeeded read
    // back its image, the rest 0xFF; one that failed leaves nothing known).
    const RemoteMemory& LastMemory() const { return lastMemory_; }
    // A bus trace is there to save (never while a command runs).
    bool HasTrace() const;

    // The commands.
    void Update();
    void Read();
    void SaveMemory(const QString& path);
    void SaveTrace(const QString& path);
    // The command running ends after its present run of the engine: no update follows a backup.
    void Stop();

signals:
    // A run of the engine for `command` starts: until the command's Finished nothing else reaches
    // the engine.
    void Busy(zun::session::Command command);
    // How far the run has come; the maximum is 0 until the run has told it.
    void Progress(int maximum, int position);
    void Finished(const zun::session::Outcome& outcome);
    // The current file or its model changed.
    void ImageChanged();

private:
    bool Refused(Command command);
    void StartRun(Command command);
    void CycleEnded(int code);
    void ReadEnded(int code);
    void SaveBackup(Outcome& outcome);
    Outcome Ending(Command command, int code) const;
    void Finish(const Outcome& outcome);
    void SetCurrent(const QString& fileName, const std::optional<app::RemoteModel>& model);

    std::unique_ptr<CycleRunner> cycle_;
    std::unique_ptr<TMemProg> FProg;
    app::PortChoice port_;
    QString FFileName;
    std::optional<app::RemoteModel> model_;
    bool backupBeforeUpdate_ = false;
    QString backupFolder_;
    std::function<QDateTime()> backupClock_;

    std::optional<Command> running_;  // the command whose run of the engine goes on
    bool stopAsked_ = false;
    Outcome starting_;  // the port and the image of the running command, as it began
    std::vector<std::uint8_t> readBuffer_;  // the cycle's thread fills it during a read
    RemoteMemory lastMemory_;
    int progressMaximum_ = 0;
    int progressPosition_ = 0;
};

}  // namespace zun::session

Q_DECLARE_METATYPE(zun::session::Outcome)
