// The command line, handed over at the end of the start-up: the batch run reaches the window
// through MainFormBatchHost.
#include "main_form.h"

#include "batch_run.h"
#include "decisions/update_messages.h"
#include "main_form_batch_host.h"
#include "terminal_batch_host.h"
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
    MainFormBatchHost window(*compression_, *status_,
                             {[this](MessageKind kind, const QString& text) { ShowMessage(kind, text); },
                              [this] { closeRequested_ = true; }, [this] { ShowCompressionMode(); },
                              [this] { otherWindows_.showHelpForm(); },
                              [this](ResultTextId id) { return LookedUpText(id, Translations()); }});
    // Besides its box, every message reaches the terminal the switch was given in.
    batch::EchoingBatchHost host(window, *context_.terminalOut, *context_.terminalErr);
    const batch::BatchOutcome outcome =
        batch::RunBatchCommandLine(arguments, context_.ProgramFolder().toStdString(), host);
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
