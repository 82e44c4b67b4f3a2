/*
 * Passes the batch run's calls on to the compression tab, the status object and the window's
 * callbacks, converting between UTF-8 std::string and QString on the way. No folder or file name
 * is stored here: the setters write to the tab and the getters ask it again each time. Progress
 * and file names go to the status object, while boxes, texts, closing and window changes go
 * through the functions given at construction.
 */
#include "main_form_batch_host.h"

#include "compression_tab.h"
#include "main_form_status.h"

#include <QApplication>

namespace zun::app {

// The tab and the status are held by reference and must outlive this object. The callbacks are
// called untested, so each must be set before its request arrives; an empty std::function throws.
MainFormBatchHost::MainFormBatchHost(CompressionTab& tab, MainFormStatus& status, WindowRequests window)
    : tab_(tab), status_(status), window_(std::move(window))
{}

void MainFormBatchHost::SetSrcFolderText(const std::string& text)
{
    tab_.SetSrcFolder(QString::fromStdString(text));
}

std::string MainFormBatchHost::SrcFolderText() const
{
    return tab_.SrcFolder().toStdString();
}

void MainFormBatchHost::SetFilenameText(const std::string& text)
{
    tab_.SetFileName(QString::fromStdString(text));
}

std::string MainFormBatchHost::FilenameText() const
{
    return tab_.FileName().toStdString();
}

void MainFormBatchHost::SetDestFolderText(const std::string& text)
{
    tab_.SetDestFolder(QString::fromStdString(text));
}

std::string MainFormBatchHost::DestFolderText() const
{
    return tab_.DestFolder().toStdString();
}

void MainFormBatchHost::SetBusyCursor(bool busy)
{
    if (busy) {
        // Qt stacks override cursors, so each true needs its own false: after two calls with true,
        // one with false still leaves the wait cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void MainFormBatchHost::SetStatusPanel1Text(const std::string& text)
{
    status_.ShowFile(QString::fromStdString(text));
}

void MainFormBatchHost::ResetProgressBar()
{
    status_.ResetProgress();
}

void MainFormBatchHost::ShowCompressingFile(const std::string& fileName)
{
    status_.ShowWorkingOn(fileName);
}

void MainFormBatchHost::ShowDecompressingFile(const std::string& fileName, bool& /*writeFile*/)
{
    // Every file is written: the flag stays as the archiver set it.
    status_.ShowWorkingOn(fileName);
}

void MainFormBatchHost::ShowProgress(std::int32_t position, std::int32_t total)
{
    status_.ShowProgress(position, total);
}

std::string MainFormBatchHost::Text(ResultTextId id) const
{
    return window_.text(id).toStdString();
}

void MainFormBatchHost::ShowMessage(MessageKind kind, const std::string& text)
{
    window_.showMessage(kind, QString::fromStdString(text));
}

void MainFormBatchHost::ShowPackerMessage(const std::string& text)
{
    // The packer passes text without a kind, so it is shown as an error.
    window_.showMessage(MessageKind::Error, QString::fromStdString(text));
}

void MainFormBatchHost::RequestClose()
{
    window_.requestClose();
}

void MainFormBatchHost::ShowCompressionMode()
{
    window_.showCompressionMode();
}

void MainFormBatchHost::ShowHelpWindow()
{
    window_.showHelpWindow();
}

}  // namespace zun::app
