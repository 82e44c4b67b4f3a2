// The file browser of the left column, the housing list under the remote, and the open-file
// and close-file commands: every way the user picks the current file.
#include "main_form.h"

#include "compression_tab.h"
#include "file_kinds.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"

#include <QFileDialog>
#include <QFileInfo>

namespace zun::app {

void TMainForm::AimBrowserAt(const QString& folder)
{
    controls_.cbDrive->SetDriveFor(folder);
    controls_.lbDirectory->SetDrive(controls_.cbDrive->CurrentDrive());
    controls_.lbDirectory->SetDirectory(folder);
}

void TMainForm::cbDriveChange()
{
    controls_.lbDirectory->SetDrive(controls_.cbDrive->CurrentDrive());
    compression_->SetSrcFolder(controls_.lbFile->Directory());
}

void TMainForm::lbDirectoryChange()
{
    // The current file stays current (and is what the update command writes), only its
    // picture goes while another folder is shown.
    ClearModelDisplay();
    compression_->SetSrcFolder(controls_.lbDirectory->Directory());
    controls_.lbFileVer->SetDirectory(controls_.lbDirectory->Directory());
    compression_->Apply(CompressionEvent::BrowserMoved);
}

void TMainForm::FileListBox1DblClick()
{
    LoadCurrentFile(controls_.lbFile->FileName());
}

void TMainForm::lbFileKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        FileListBox1DblClick();
    }
}

void TMainForm::lbFileChange()
{
    const QString selected = controls_.lbFile->FileName();
    if (selected.isEmpty()) {
        ClearModelDisplay();
    }
    compression_->SetFileName(selected);
    // The housing list shows the images of this folder named after the package.
    const QString images = MaskOf(path_text::kImageExtension);
    const QString mask = selected.isEmpty() ? images : QFileInfo(selected).completeBaseName() + images;
    controls_.lbFileVer->SetMask(mask);
    HighlightCurrentImage();  // a click on a package loads it before this change arrives
    compression_->Apply(CompressionEvent::BrowserMoved);
}

void TMainForm::lbFileVerClick()
{
    LoadCurrentFile(controls_.lbFileVer->FileName());
}

void TMainForm::mOpenFileClick()
{
    const std::optional<QString> chosen =
        context_.ui->ChooseFileToOpen(this, controls_.lbFile->Directory(), OpenDialog().nameFilters());
    if (!chosen) {
        return;
    }
    AimBrowserAt(QFileInfo(*chosen).absolutePath());
    // The package list shows the chosen package as a click on it would (its housing list too).
    controls_.lbFile->SelectFile(QFileInfo(*chosen).fileName());
    compression_->SetSrcFolder(*chosen);
    LoadCurrentFile(*chosen);
}

void TMainForm::mCloseFileClick()
{
    AbandonCurrentFile();
}

}  // namespace zun::app
