// The update command: one programming cycle of the current image, its result in a box.
//
// The session runs it on a thread of its own. Until it has ended, nothing else may reach the
// engine: the update command, the port box and every way of making a file current are
// disabled, and closing the window waits for the cycle.
#include "main_form.h"

#include "failure_detail_text.h"
#include "programmer_session.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/port_combo_box.h"

#include <QAction>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace zun::app {

using session::Command;
using session::Result;

void TMainForm::BAutoClick()
{
    session_->Update();
}

void TMainForm::SessionBusy()
{
    controls_.ProgressBar->setValue(0);
    SetCycleControlsEnabled(false);
}

void TMainForm::ShowProgress(int maximum, int position)
{
    QProgressBar* bar = controls_.ProgressBar;
    if (maximum > 0 && bar->maximum() != maximum) {
        bar->setRange(0, maximum);
    }
    // The engine's last position may lie past its maximum; the bar would ignore it and stay short.
    bar->setValue(std::min(position, bar->maximum()));
}

void TMainForm::SessionFinished(const session::Outcome& outcome)
{
    switch (outcome.command) {
    case Command::Update:
        UpdateEnded(outcome);
        break;
    case Command::Backup:
    case Command::Read:
        ReadEnded(outcome);
        break;
    case Command::SaveMemory:
    case Command::SaveTrace:
        SaveEnded(outcome);
        break;
    }
}

void TMainForm::UpdateEnded(const session::Outcome& outcome)
{
    if (outcome.result == Result::Busy) {
        return;
    }
    if (outcome.result == Result::NoImage) {
        const UserMessage missing = MissingFileMessage(outcome.image, Translations());
        ShowMessage(missing.kind, missing.text);
        return;
    }
    const UserMessage message =
        UpdateResultMessage(outcome.EngineCode(), outcome.port.shownName, Translations());
    if (outcome.result == Result::Success) {
        controls_.ProgressBar->setValue(controls_.ProgressBar->maximum());  // full under the success box
    }
    // A port that exists but would not open: the system's reason helps the user more than
    // any advice (a missing permission names the group to join). A remote that did not answer
    // or take its image: where on the bus it stopped and what it saw there.
    ShowMessage(message.kind, message.text, FailureDetailFor(outcome));
    controls_.ProgressBar->setValue(0);
    SetCycleControlsEnabled(true);
    emit UpdateFinished(outcome.EngineCode());
    if (closeAfterCycle_) {
        close();
    }
}

QString TMainForm::FailureDetailFor(const session::Outcome& outcome) const
{
    switch (outcome.result) {
    case Result::PortNotOpened:
        return outcome.portError;
    case Result::NoAnswer:
    case Result::MemoryFailed:
        return FailureDetailText(outcome.failure, Translations());
    default:
        return {};
    }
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
