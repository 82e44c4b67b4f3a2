// The update command: one programming cycle of the current image, its result in a box.
//
// The cycle runs on a thread of its own (CycleRunner). Until it has ended, nothing else may
// reach the engine: the update command, the port box and every way of making a file current
// are disabled, and closing the window waits for the cycle.
#include "main_form.h"

#include "cycle_runner.h"
#include "failure_detail_text.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/port_combo_box.h"

#include "zun/engine/memprog.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>

namespace zun::app {

void TMainForm::BAutoClick()
{
    if (CycleRunning()) {
        return;
    }
    if (FFileName.isEmpty() || !QFileInfo::exists(FFileName)) {
        const UserMessage missing = MissingFileMessage(FFileName, Translations());
        ShowMessage(missing.kind, missing.text);
        return;
    }
    if (controls_.mBackupBeforeUpdate->isChecked()) {
        StartRead(ReadPurpose::Backup);  // the update follows once the copy is saved
        return;
    }
    cycle_->Start(*FProg);
}

void TMainForm::CycleStarted()
{
    controls_.ProgressBar->setValue(0);
    SetCycleControlsEnabled(false);
}

void TMainForm::CycleEnded(int result)
{
    const UserMessage message = UpdateResultMessage(result, controls_.cbCom->currentText(), Translations());
    // A port that exists but would not open: the system's reason helps the user more than
    // any advice (a missing permission names the group to join). A remote that did not answer
    // or take its image: where on the bus it stopped and what it saw there.
    const QString detail = FailureDetailFor(result);
    if (CycleResultOf(result) == CycleResult::Success) {
        controls_.ProgressBar->setValue(controls_.ProgressBar->maximum());  // full under the success box
    }
    ShowMessage(message.kind, message.text, detail);
    controls_.ProgressBar->setValue(0);
    SetCycleControlsEnabled(true);
    emit UpdateFinished(result);
    if (closeAfterCycle_) {
        close();
    }
}

QString TMainForm::FailureDetailFor(int result) const
{
    switch (CycleResultOf(result)) {
    case CycleResult::Success:
        return {};
    case CycleResult::PortNotOpened:
        return QString::fromStdString(FProg->LinkError());
    case CycleResult::NoAnswer:
    case CycleResult::WriteFailed:
        break;
    }
    return FailureDetailText(FProg->Failure(), Translations());
}

void TMainForm::SetCycleControlsEnabled(bool enabled)
{
    for (QAction* action : {controls_.mUpdate, controls_.mOpenFile, controls_.mCloseFile}) {
        action->setEnabled(enabled);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{
             controls_.bUpdate, controls_.cbCom, controls_.cbDrive, controls_.lbDirectory, controls_.lbFile,
             controls_.lbFileVer, controls_.TabSheet2}) {
        widget->setEnabled(enabled);
    }
    SetEngineFileCommandsEnabled(enabled);
}

}  // namespace zun::app
