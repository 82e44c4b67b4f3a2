// The command line, handed over at the end of the start-up: the batch run shows its folders and
// names in the compression tab, its work in the status bar, and asks the window for the rest.
#include "main_form.h"

#include "batch_run.h"
#include "compression_tab.h"
#include "decisions/update_messages.h"
#include "status_bar_view.h"
#include "terminal_messages.h"
#include "widgets/file_list_box.h"

#include <QAction>
#include <QTabWidget>

namespace zun::app {

void TMainForm::HandleCommandLine()
{
    std::vector<std::string> arguments;
    for (const QString& argument : context_.arguments) {
        arguments.push_back(argument.toStdString());
    }
    batch::BatchRequests window;
    window.text = [this](ResultTextId id) { return LookedUpText(id, Translations()).toStdString(); };
    window.showMessage = [this](MessageKind kind, const std::string& text) {
        ShowMessage(kind, QString::fromStdString(text));
    };
    window.requestClose = [this] { closeRequested_ = true; };
    window.showCompressionMode = [this] { ShowCompressionMode(); };
    window.showHelpWindow = [this] { otherWindows_.showHelpForm(); };
    // Besides its box, every message reaches the terminal the switch was given in.
    const batch::BatchOutcome outcome = batch::RunBatchCommandLine(
        arguments, context_.ProgramFolder().toStdString(),
        {*compression_, *status_,
         batch::EchoedToTerminal(std::move(window), *context_.terminalOut, *context_.terminalErr)});
    batchExitStatus_ = outcome.exitStatus;
}

// "/i": the window at once, with the compression tab, the help entry, and images in the file
// list and the open-file box.
void TMainForm::ShowCompressionMode()
{
    show();
    controls_.PageCom->setTabVisible(controls_.PageCom->indexOf(controls_.TabSheet2), true);
    controls_.mHelp->setVisible(true);
    controls_.N2->setVisible(true);
    controls_.lbFile->SetMask(
        QString::fromUtf8(batch::kCompressionModeFileMask.data(),
                          static_cast<qsizetype>(batch::kCompressionModeFileMask.size())));
    SetOpenFilter(QString::fromUtf8(batch::kCompressionModeOpenFilter.data(),
                                    static_cast<qsizetype>(batch::kCompressionModeOpenFilter.size())));
}

}  // namespace zun::app
