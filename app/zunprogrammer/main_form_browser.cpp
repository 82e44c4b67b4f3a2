// The file browser of the left column, the housing list under the remote, and the open-file
// and close-file commands: every way the user picks the current file.
#include "main_form.h"

#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zun::app {

void TMainForm::AimBrowserAt(const QString& folder)
{
    FControls.cbDrive->SetDriveFor(folder);
    FControls.lbDirectory->SetDrive(FControls.cbDrive->CurrentDrive());
    FControls.lbDirectory->SetDirectory(folder);
}

void TMainForm::cbDriveChange()
{
    FControls.lbDirectory->SetDrive(FControls.cbDrive->CurrentDrive());
    FControls.edSrcFolder->setText(FControls.lbFile->Directory());
}

void TMainForm::lbDirectoryChange()
{
    // The current file stays current (and is what the update command writes), only its
    // picture goes while another folder is shown.
    ClearModelDisplay();
    FControls.edSrcFolder->setText(FControls.lbDirectory->Directory());
    FControls.lbFileVer->SetDirectory(FControls.lbDirectory->Directory());
    UpdateCompressionButtons();
}

void TMainForm::FileListBox1DblClick()
{
    FFileName = FControls.lbFile->FileName();
    LoadCurrentFile();
}

void TMainForm::lbFileKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        FileListBox1DblClick();
    }
}

void TMainForm::lbFileChange()
{
    const QString selected = FControls.lbFile->FileName();
    if (selected.isEmpty()) {
        ClearModelDisplay();
    }
    FControls.edFilename->setText(selected);
    // The housing list shows the images of this folder named after the package.
    const QString mask = selected.isEmpty()
        ? QStringLiteral("*.eep")
        : QFileInfo(selected).completeBaseName() + QLatin1String("*.eep");
    FControls.lbFileVer->SetMask(mask);
    UpdateCompressionButtons();
}

void TMainForm::lbFileVerClick()
{
    FFileName = FControls.lbFileVer->FileName();
    LoadCurrentFile();
}

void TMainForm::mOpenFileClick()
{
    const auto* dialog = findChild<QFileDialog*>(QStringLiteral("OpenDialog1"));
    const std::optional<QString> chosen =
        FContext.ui->ChooseFileToOpen(this, FControls.lbFile->Directory(), dialog->nameFilters());
    if (!chosen) {
        return;
    }
    FFileName = *chosen;
    AimBrowserAt(QFileInfo(FFileName).absolutePath());
    FControls.edSrcFolder->setText(FFileName);
    LoadCurrentFile();
}

void TMainForm::mCloseFileClick()
{
    FFileName.clear();
    ClearModelDisplay();
}

bool TMainForm::SourceFolderExists() const
{
    return QFileInfo(FControls.edSrcFolder->text()).isDir();
}

void TMainForm::UpdateCompressionButtons()
{
    const bool source = SourceFolderExists();
    FControls.btnCompress->setEnabled(source);
    FControls.btnUnCompress->setEnabled(source && !FControls.edFilename->text().isEmpty());
}

}  // namespace zun::app
