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
    controls_.cbDrive->SetDriveFor(folder);
    controls_.lbDirectory->SetDrive(controls_.cbDrive->CurrentDrive());
    controls_.lbDirectory->SetDirectory(folder);
}

void TMainForm::cbDriveChange()
{
    controls_.lbDirectory->SetDrive(controls_.cbDrive->CurrentDrive());
    controls_.edSrcFolder->setText(controls_.lbFile->Directory());
}

void TMainForm::lbDirectoryChange()
{
    // The current file stays current (and is what the update command writes), only its
    // picture goes while another folder is shown.
    ClearModelDisplay();
    controls_.edSrcFolder->setText(controls_.lbDirectory->Directory());
    controls_.lbFileVer->SetDirectory(controls_.lbDirectory->Directory());
    UpdateCompressionButtons();
}

void TMainForm::FileListBox1DblClick()
{
    FFileName = controls_.lbFile->FileName();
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
    const QString selected = controls_.lbFile->FileName();
    if (selected.isEmpty()) {
        ClearModelDisplay();
    }
    controls_.edFilename->setText(selected);
    // The housing list shows the images of this folder named after the package.
    const QString mask = selected.isEmpty() ? QStringLiteral("*.eep")
                                            : QFileInfo(selected).completeBaseName() + QLatin1String("*.eep");
    controls_.lbFileVer->SetMask(mask);
    UpdateCompressionButtons();
}

void TMainForm::lbFileVerClick()
{
    FFileName = controls_.lbFileVer->FileName();
    LoadCurrentFile();
}

void TMainForm::mOpenFileClick()
{
    const auto* dialog = findChild<QFileDialog*>(QStringLiteral("OpenDialog1"));
    const std::optional<QString> chosen =
        context_.ui->ChooseFileToOpen(this, controls_.lbFile->Directory(), dialog->nameFilters());
    if (!chosen) {
        return;
    }
    FFileName = *chosen;
    AimBrowserAt(QFileInfo(FFileName).absolutePath());
    controls_.edSrcFolder->setText(FFileName);
    LoadCurrentFile();
}

void TMainForm::mCloseFileClick()
{
    FFileName.clear();
    ClearModelDisplay();
}

bool TMainForm::SourceFolderExists() const
{
    return QFileInfo(controls_.edSrcFolder->text()).isDir();
}

void TMainForm::UpdateCompressionButtons()
{
    const bool source = SourceFolderExists();
    controls_.btnCompress->setEnabled(source);
    controls_.btnUnCompress->setEnabled(source && !controls_.edFilename->text().isEmpty());
}

}  // namespace zun::app
