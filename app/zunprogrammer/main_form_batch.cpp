// The command line, handed over at the end of the start-up, and the window as the batch run
// sees it: the compression tab's edits, the cursor, the status bar, the progress bar, boxes.
#include "main_form.h"

#include "batch_run.h"
#include "program_windows.h"
#include "terminal_batch_host.h"
#include "widgets/file_list_box.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>

namespace zun::app {

void TMainForm::HandleCommandLine()
{
    std::vector<std::string> arguments;
    for (const QString& argument : context_.arguments) {
        arguments.push_back(argument.toStdString());
    }
    // Besides its box, every message reaches the terminal the switch was given in.
    batch::EchoingBatchHost host(*this, *context_.terminalOut, *context_.terminalErr);
    const batch::BatchOutcome outcome =
        batch::RunBatchCommandLine(arguments, context_.ProgramFolder().toStdString(), host);
    batchExitStatus_ = outcome.exitStatus;
}

void TMainForm::SetSrcFolderText(const std::string& text)
{
    controls_.edSrcFolder->setText(QString::fromStdString(text));
}

std::string TMainForm::SrcFolderText() const
{
    return controls_.edSrcFolder->text().toStdString();
}

void TMainForm::SetFilenameText(const std::string& text)
{
    controls_.edFilename->setText(QString::fromStdString(text));
}

std::string TMainForm::FilenameText() const
{
    return controls_.edFilename->text().toStdString();
}

void TMainForm::SetDestFolderText(const std::string& text)
{
    controls_.edDestFolder->setText(QString::fromStdString(text));
}

std::string TMainForm::DestFolderText() const
{
    return controls_.edDestFolder->text().toStdString();
}

void TMainForm::SetBusyCursor(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void TMainForm::SetStatusPanel1Text(const std::string& text)
{
    ShowStatusFile(QString::fromStdString(text));
}

void TMainForm::ResetProgressBar()
{
    controls_.ProgressBar->setValue(0);
}

void TMainForm::ShowMessage(batch::MessageKind kind, const std::string& text)
{
    ShowMessage(kind, QString::fromStdString(text));
}

void TMainForm::ShowPackerMessage(const std::string& text)
{
    ShowMessage(MessageKind::Error, QString::fromStdString(text));
}

void TMainForm::RequestClose()
{
    closeRequested_ = true;
}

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

void TMainForm::ShowHelpWindow()
{
    windows_.ShowHelpForm();
}

}  // namespace zun::app
