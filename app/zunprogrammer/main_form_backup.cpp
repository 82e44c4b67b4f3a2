// Reading the remote's memory: into a file the user names, and as a copy kept in the user's
// data folder before each update when the user wants one.
//
// A read runs on the cycle's thread like an update, with the same controls disabled and the
// same progress bar. Only a whole memory is saved; a failed read saves nothing and shows where
// it stopped. A backup that cannot be read or saved stops the update before anything is written.
#include "main_form.h"

#include "backup_file_name.h"
#include "cycle_runner.h"
#include "file_kinds.h"
#include "saved_file.h"
#include "widgets/file_list_box.h"
#include "widgets/port_combo_box.h"

#include "zun/engine/memprog.h"
#include "zun/localisation/ini_file.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QProgressBar>

namespace zun::app {

namespace {

// [Config] Backup: 1 reads the remote before each update; missing or 0 does not.
const QByteArray kConfig = "Config";
const QByteArray kBackup = "Backup";

QByteArray Bytes(const std::vector<std::uint8_t>& memory)
{
    return QByteArray(reinterpret_cast<const char*>(memory.data()), static_cast<qsizetype>(memory.size()));
}

}  // namespace

void TMainForm::PrepareReadCommands()
{
    connect(cycle_.get(), &CycleRunner::ReadFinished, this, [this](int result) { ReadEnded(result); });
    controls_.mBackupBeforeUpdate->setChecked(
        IniFile(context_.SettingsFile()).ReadInteger(kConfig, kBackup, 0) == 1);
    controls_.mSaveTrace->setEnabled(false);  // nothing has gone over the bus yet
}

void TMainForm::mBackupBeforeUpdateClick(bool checked)
{
    try {
        IniFile(context_.SettingsFile()).WriteInteger(kConfig, kBackup, checked ? 1 : 0);
    } catch (const IniWriteError& error) {
        ShowMessage(MessageKind::Error, QString::fromUtf8(error.what()));
    }
}

void TMainForm::mReadMemoryClick()
{
    StartRead(ReadPurpose::File);
}

void TMainForm::StartRead(ReadPurpose purpose)
{
    if (CycleRunning()) {
        return;
    }
    readPurpose_ = purpose;
    readMemory_.clear();
    cycle_->StartRead(*FProg, readMemory_);
}

void TMainForm::ReadEnded(int result)
{
    const ReadPurpose purpose = readPurpose_;
    const QString backupFailed =
        LookedUpText(ResultTextId::BackupFailed, Translations()) + QLatin1String("\r\n\r\n");
    if (result != 0) {
        ShowMessage(MessageKind::Error,
                    (purpose == ReadPurpose::Backup ? backupFailed : QString()) + ReadFailureText(result),
                    FailureDetailFor(result));
    } else if (purpose == ReadPurpose::Backup && !closeAfterCycle_) {
        QString path;
        QString reason;
        if (SaveBackup(path, reason)) {
            emit ReadFinished(result);
            // The update itself, the controls still disabled; the read's thread has ended, so the
            // runner is free for it.
            cycle_->Start(*FProg);
            return;
        }
        ShowMessage(MessageKind::Error,
                    backupFailed + LookedUpText(ResultTextId::SaveFailed, Translations()) + path, reason);
    }
    controls_.ProgressBar->setValue(0);
    SetCycleControlsEnabled(true);
    if (result == 0 && purpose == ReadPurpose::File && !closeAfterCycle_) {
        SaveReadMemory();
    }
    emit ReadFinished(result);
    if (closeAfterCycle_) {
        close();
    }
}

// A read's box: the port's and the unanswered bus's are the update's own; a read that failed
// later says so.
QString TMainForm::ReadFailureText(int result) const
{
    switch (CycleResultOf(result)) {
    case CycleResult::PortNotOpened:
    case CycleResult::NoAnswer:
        return UpdateResultMessage(result, controls_.cbCom->currentText(), Translations()).text;
    case CycleResult::Success:
    case CycleResult::WriteFailed:
        break;
    }
    return LookedUpText(ResultTextId::ReadFailed, Translations());
}

// The copy is named by the time and the image about to be written; a name already taken gets a
// number, so no earlier copy is ever replaced.
bool TMainForm::SaveBackup(QString& path, QString& reason) const
{
    const QString folder = context_.BackupFolder();
    QDir().mkpath(folder);  // a folder that cannot be made fails the save below, with the reason
    path = files::UnusedFileName(folder, BackupFileName(QDateTime::currentDateTime(), FFileName));
    const std::optional<QString> failure = files::SaveFileAtomically(path, Bytes(readMemory_));
    reason = failure.value_or(QString());
    return !failure;
}

void TMainForm::SaveReadMemory()
{
    const QString suggested =
        QDir(controls_.lbFile->Directory()).filePath(BackupFileName(QDateTime::currentDateTime(), FFileName));
    const std::optional<QString> chosen =
        context_.ui->ChooseFileToSave(this, suggested, {MaskOf(path_text::kImageExtension)});
    if (!chosen) {
        return;
    }
    if (const std::optional<QString> failure = files::SaveFileAtomically(*chosen, Bytes(readMemory_))) {
        ShowMessage(MessageKind::Error, LookedUpText(ResultTextId::SaveFailed, Translations()) + *chosen,
                    *failure);
        return;
    }
    ShowMessage(MessageKind::Information, LookedUpText(ResultTextId::ReadSaved, Translations()) + *chosen);
}

void TMainForm::SetEngineFileCommandsEnabled(bool enabled)
{
    controls_.mReadMemory->setEnabled(enabled);
    controls_.mBackupBeforeUpdate->setEnabled(enabled);
    // The trace is read only between cycles.
    controls_.mSaveTrace->setEnabled(enabled && !FProg->Trace().Empty());
}

}  // namespace zun::app
