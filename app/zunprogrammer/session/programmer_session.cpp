#include "programmer_session.h"

#include "backup_file_name.h"
#include "cycle_runner.h"
#include "saved_file.h"

#include "zun/app/result_texts.h"
#include "zun/engine/device_table.h"
#include "zun/engine/memprog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zun::session {

namespace {

Result ResultOf(int code)
{
    switch (app::CycleResultOf(code)) {
    case app::CycleResult::Success:
        return Result::Success;
    case app::CycleResult::PortNotOpened:
        return Result::PortNotOpened;
    case app::CycleResult::NoAnswer:
        return Result::NoAnswer;
    case app::CycleResult::WriteFailed:
        break;
    }
    return Result::MemoryFailed;
}

QByteArray Bytes(const std::vector<std::uint8_t>& memory)
{
    return QByteArray(reinterpret_cast<const char*>(memory.data()), static_cast<qsizetype>(memory.size()));
}

// What a verified cycle leaves in the memory of the engine's device: the image's first bytes,
// erased bytes past its end.
std::vector<std::uint8_t> WrittenMemory(const TMemProg& engine)
{
    const std::vector<std::uint8_t>& image = engine.Image();
    std::vector<std::uint8_t> memory(kDeviceTable[engine.DeviceIndex()].size, 0xFF);
    std::copy_n(image.begin(), std::min(image.size(), memory.size()), memory.begin());
    return memory;
}

}  // namespace

ProgrammerSession::ProgrammerSession(QObject* parent)
    : QObject(parent), cycle_(std::make_unique<CycleRunner>()),
      FProg(std::make_unique<TMemProg>(&cycle_->Progress()))
{
    port_.device = port_.shownName = QString::fromStdString(FProg->PortName());
    connect(cycle_.get(), &CycleRunner::Busy, this, [this] { emit Busy(*running_); });
    connect(cycle_.get(), &CycleRunner::ProgressMaximum, this, [this](int maximum) {
        progressMaximum_ = maximum;
        emit Progress(progressMaximum_, progressPosition_);
    });
    connect(cycle_.get(), &CycleRunner::ProgressPosition, this, [this](int position) {
        progressPosition_ = position;
        emit Progress(progressMaximum_, progressPosition_);
    });
    connect(cycle_.get(), &CycleRunner::Finished, this, [this](int code) { CycleEnded(code); });
    connect(cycle_.get(), &CycleRunner::ReadFinished, this, [this](int code) { ReadEnded(code); });
}

ProgrammerSession::~ProgrammerSession()
{
    cycle_.reset();  // waits for the run: the engine must outlive it
}

bool ProgrammerSession::IsBusy() const
{
    return running_.has_value();
}

void ProgrammerSession::SetPort(const app::PortChoice& port)
{
    port_ = port;
    FProg->SetPortName(port.device.toStdString());
}

files::LoadedFile ProgrammerSession::MakeCurrent(const QString& fileName, files::ArchiveView& view)
{
    if (IsBusy()) {
        files::LoadedFile refused;
        refused.stop = files::LoadStop::Busy;
        refused.fileName = fileName;
        return refused;
    }
    files::ArchiveJob job(view);
    files::LoadedFile loaded = files::LoadImageFile(fileName, job);
    switch (loaded.stop) {
    case files::LoadStop::None:
    case files::LoadStop::UnknownModel:
        // The engine is given the bytes read, of a known model or not; only a known one is current.
        FProg->Image().assign(loaded.bytes.begin(), loaded.bytes.end());
        SetCurrent(loaded.model ? loaded.fileName : QString(), loaded.model);
        break;
    case files::LoadStop::UnpackFailed:
    case files::LoadStop::ImageMissing:
    case files::LoadStop::NoImageInPackage:
    case files::LoadStop::ReadFailed:
    case files::LoadStop::Busy:
        // Nothing is current: the engine's image may be an earlier file's, and an update must
        // never write an image that is not the current file's.
        SetCurrent(QString(), std::nullopt);
        break;
    }
    return loaded;
}

void ProgrammerSession::CloseFile()
{
    if (!IsBusy()) {
        SetCurrent(QString(), std::nullopt);
    }
}

void ProgrammerSession::SetCurrent(const QString& fileName, const std::optional<app::RemoteModel>& model)
{
    FFileName = fileName;
    model_ = fileName.isEmpty() ? std::nullopt : model;
    emit ImageChanged();
}

bool ProgrammerSession::HasTrace() const
{
    return !IsBusy() && !FProg->Trace().Empty();
}

// A command that cannot start now ends at once with Busy.
bool ProgrammerSession::Refused(Command command)
{
    if (!IsBusy()) {
        return false;
    }
    Outcome refused;
    refused.command = command;
    refused.result = Result::Busy;
    refused.port = port_;
    refused.image = FFileName;
    emit Finished(refused);
    return true;
}

void ProgrammerSession::Update()
{
    if (Refused(Command::Update)) {
        return;
    }
    stopAsked_ = false;
    if (FFileName.isEmpty() || !QFileInfo::exists(FFileName)) {
        Outcome missing = Ending(Command::Update, 0);
        missing.result = Result::NoImage;
        emit Finished(missing);
        return;
    }
    StartRun(backupBeforeUpdate_ ? Command::Backup : Command::Update);  // the update follows a backup
}

void ProgrammerSession::Read()
{
    if (Refused(Command::Read)) {
        return;
    }
    stopAsked_ = false;
    StartRun(Command::Read);
}

void ProgrammerSession::StartRun(Command command)
{
    running_ = command;
    starting_.port = port_;
    starting_.image = FFileName;
    progressMaximum_ = 0;
    progressPosition_ = 0;
    if (command == Command::Update) {
        cycle_->Start(*FProg);
    } else {
        readBuffer_.clear();
        cycle_->StartRead(*FProg, readBuffer_);
    }
}

void ProgrammerSession::Stop()
{
    stopAsked_ = IsBusy();
}

Outcome ProgrammerSession::Ending(Command command, int code) const
{
    Outcome outcome;
    outcome.command = command;
    outcome.result = ResultOf(code);
    outcome.port = IsBusy() ? starting_.port : port_;
    outcome.image = IsBusy() ? starting_.image : FFileName;
    switch (outcome.result) {
    case Result::PortNotOpened:
        outcome.portError = QString::fromStdString(FProg->LinkError());
        break;
    case Result::NoAnswer:
    case Result::MemoryFailed:
        outcome.failure = FProg->Failure();
        break;
    default:
        break;
    }
    return outcome;
}

void ProgrammerSession::Finish(const Outcome& outcome)
{
    running_.reset();
    emit Finished(outcome);
}

void ProgrammerSession::CycleEnded(int code)
{
    const Outcome outcome = Ending(Command::Update, code);
    // The cycle's own read-back proved the memory equal to the image; a failed one leaves it unknown.
    lastMemory_ = outcome.result == Result::Success ? RemoteMemory{WrittenMemory(*FProg), Command::Update}
                                                    : RemoteMemory{};
    Finish(outcome);
}

void ProgrammerSession::ReadEnded(int code)
{
    const Command command = *running_;
    Outcome outcome = Ending(command, code);
    if (outcome.result != Result::Success) {
        Finish(outcome);
        return;
    }
    lastMemory_ = RemoteMemory{std::move(readBuffer_), command};
    readBuffer_.clear();
    if (command == Command::Backup) {
        if (stopAsked_) {
            outcome.result = Result::Stopped;
        } else {
            SaveBackup(outcome);
        }
        if (outcome.result == Result::Success) {
            // The update itself; the read's thread has ended, so the runner is free for it.
            StartRun(Command::Update);
            emit Finished(outcome);
            return;
        }
    }
    Finish(outcome);
}

// The copy is named by the time and the image about to be written; a name already taken gets a
// number, so no earlier copy is ever replaced.
void ProgrammerSession::SaveBackup(Outcome& outcome)
{
    QDir().mkpath(backupFolder_);  // a folder that cannot be made fails the save below, with the reason
    const QDateTime now = backupClock_ ? backupClock_() : QDateTime::currentDateTime();
    outcome.savedFile = files::UnusedFileName(backupFolder_, app::BackupFileName(now, FFileName));
    if (const std::optional<QString> failure =
            files::SaveFileAtomically(outcome.savedFile, Bytes(lastMemory_.bytes))) {
        outcome.result = Result::SaveFailed;
        outcome.saveError = *failure;
    }
}

void ProgrammerSession::SaveMemory(const QString& path)
{
    if (Refused(Command::SaveMemory)) {
        return;
    }
    Outcome outcome = Ending(Command::SaveMemory, 0);
    outcome.savedFile = path;
    if (!lastMemory_.readBy || lastMemory_.bytes.empty()) {
        outcome.result = Result::NothingToSave;
    } else if (const std::optional<QString> failure =
                   files::SaveFileAtomically(path, Bytes(lastMemory_.bytes))) {
        outcome.result = Result::SaveFailed;
        outcome.saveError = *failure;
    }
    emit Finished(outcome);
}

void ProgrammerSession::SaveTrace(const QString& path)
{
    if (Refused(Command::SaveTrace)) {
        return;
    }
    Outcome outcome = Ending(Command::SaveTrace, 0);
    outcome.savedFile = path;
    if (FProg->Trace().Empty()) {
        outcome.result = Result::NothingToSave;
    } else if (const std::optional<QString> failure =
                   files::SaveFileAtomically(path, QByteArray::fromStdString(FProg->Trace().Vcd()))) {
        outcome.result = Result::SaveFailed;
        outcome.saveError = *failure;
    }
    emit Finished(outcome);
}

}  // namespace zun::session
