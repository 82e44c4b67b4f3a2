// Files the user saves through the save-file box: the memory read from the remote, and the last
// cycle's bus trace as a Value Change Dump that PulseView and sigrok-cli decode as I2C (what the
// programmer drove onto the clock and data lines and what it read back).
#include "main_form.h"

#include "file_kinds.h"
#include "programmer_session.h"
#include "widgets/file_list_box.h"

#include <QDir>
#include <QFileInfo>

namespace zun::app {

using session::Command;
using session::Result;

void TMainForm::mSaveTraceClick()
{
    // The trace belongs to the engine's thread while a cycle runs.
    if (!session_->HasTrace()) {
        return;
    }
    const QString name = CurrentFileName().isEmpty() ? QStringLiteral("trace")
                                                     : QFileInfo(CurrentFileName()).completeBaseName();
    SaveWithChooser(QDir(controls_.lbFile->Directory()).filePath(name + ExtensionText(kTraceExtension)),
                    MaskOf(kTraceExtension), [this](const QString& path) { session_->SaveTrace(path); });
}

void TMainForm::SaveWithChooser(const QString& suggested, const QString& filter,
                                const std::function<void(const QString&)>& save)
{
    if (const std::optional<QString> chosen = context_.ui->ChooseFileToSave(this, suggested, {filter})) {
        save(*chosen);
    }
}

void TMainForm::SaveEnded(const session::Outcome& outcome)
{
    if (outcome.result == Result::SaveFailed) {
        ShowMessage(MessageKind::Error,
                    LookedUpText(ResultTextId::SaveFailed, Translations()) + outcome.savedFile,
                    outcome.saveError);
    } else if (outcome.result == Result::Success && outcome.command == Command::SaveMemory) {
        ShowMessage(MessageKind::Information,
                    LookedUpText(ResultTextId::ReadSaved, Translations()) + outcome.savedFile);
    }
}

}  // namespace zun::app
