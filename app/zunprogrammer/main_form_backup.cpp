// Reading the remote's memory: into a file the user names, and as a copy kept in the user's
// data folder before each update when the user wants one.
//
// A read runs on the cycle's thread like an update, with the same controls disabled and the
// same progress bar. Only a whole memory is saved; a failed read saves nothing and shows where
// it stopped. A backup that cannot be read or saved stops the update before anything is written.
#include "main_form.h"

#include "backup_file_name.h"
#include "file_kinds.h"
#include "programmer_session.h"
#include "widgets/file_list_box.h"

#include "zun/localisation/ini_file.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QProgressBar>

namespace zun::app {

namespace {

// [Config] Backup: 1 reads the remote before each update; missing or 0 does not.
const QByteArray kConfig = "Config";
const QByteArray kBackup = "Backup";

}  // namespace

using session::Command;
using session::Result;

void TMainForm::PrepareReadCommands()
{
    const bool backup = IniFile(context_.SettingsFile()).ReadInteger(kConfig, kBackup, 0) == 1;
    controls_.mBackupBeforeUpdate->setChecked(backup);
    session_->SetBackupBeforeUpdate(backup);
    session_->SetBackupFolder(context_.BackupFolder());
    controls_.mSaveTrace->setEnabled(false);  // nothing has gone over the bus yet
}

void TMainForm::mBackupBeforeUpdateClick(bool checked)
{
    session_->SetBackupBeforeUpdate(checked);
    try {
        IniFile(context_.SettingsFile()).WriteInteger(kConfig, kBackup, checked ? 1 : 0);
    } catch (const IniWriteError& error) {
        ShowMessage(MessageKind::Error, QString::fromUtf8(error.what()));
    }
}

void TMainForm::mReadMemoryClick()
{
    session_->Read();
}

void TMainForm::ReadEnded(const session::Outcome& outcome)
{
    const bool backup = outcome.command == Command::Backup;
    const QString backupFailed =
        LookedUpText(ResultTextId::BackupFailed, Translations()) + QLatin1String("\r\n\r\n");
    int code = 0;
    switch (outcome.result) {
    case Result::Busy:
        return;
    case Result::PortNotOpened:
    case Result::NoAnswer:
    case Result::MemoryFailed:
        code = outcome.EngineCode();
        ShowMessage(MessageKind::Error, (backup ? backupFailed : QString()) + ReadFailureText(outcome),
                    FailureDetailFor(outcome));
        break;
    case Result::SaveFailed:
        ShowMessage(MessageKind::Error,
                    backupFailed + LookedUpText(ResultTextId::SaveFailed, Translations()) + outcome.savedFile,
                    outcome.saveError);
        break;
    case Result::Success:
        if (backup) {
            emit ReadFinished(code);  // the update itself follows, the controls still disabled
            return;
        }
        break;
    default:
        break;
    }
    controls_.ProgressBar->setValue(0);
    SetCycleControlsEnabled(true);
    if (outcome.result == Result::Success && !closeAfterCycle_) {
        SaveReadMemory();
    }
    emit ReadFinished(code);
    if (closeAfterCycle_) {
        close();
    }
}

// A read's box: the port's and the unanswered bus's are the update's own; a read that failed
// later says so.
QString TMainForm::ReadFailureText(const session::Outcome& outcome) const
{
    switch (outcome.result) {
    case Result::PortNotOpened:
    case Result::NoAnswer:
        return UpdateResultMessage(outcome.EngineCode(), outcome.port.shownName, Translations()).text;
    default:
        return LookedUpText(ResultTextId::ReadFailed, Translations());
    }
}

void TMainForm::SaveReadMemory()
{
    const QString suggested = QDir(controls_.lbFile->Directory())
                                  .filePath(BackupFileName(QDateTime::currentDateTime(), CurrentFileName()));
    SaveWithChooser(suggested, MaskOf(path_text::kImageExtension),
                    [this](const QString& path) { session_->SaveMemory(path); });
}

void TMainForm::SetEngineFileCommandsEnabled(bool enabled)
{
    controls_.mReadMemory->setEnabled(enabled);
    controls_.mBackupBeforeUpdate->setEnabled(enabled);
    // The trace is read only between cycles.
    controls_.mSaveTrace->setEnabled(enabled && session_->HasTrace());
}

}  // namespace zun::app
