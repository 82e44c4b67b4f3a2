#include "file_browser_panel.h"

#include "dialogs/dialog_parts.h"
#include "file_kinds.h"
#include "programmer_session.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

namespace zun::app {

FileBrowserPanel::FileBrowserPanel(const session::ProgrammerSession& session, QWidget* parent)
    : QWidget(parent), session_(session)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    controls_.cbDrive = Named(new DriveComboBox(this), "cbDrive");
    controls_.lbDirectory = Named(new DirectoryListBox(this), "lbDirectory");
    controls_.lbDirectory->setFixedHeight(118);
    controls_.lbFile = Named(new FileListBox(this), "lbFile");
    layout->addWidget(controls_.cbDrive);
    layout->addWidget(controls_.lbDirectory);
    layout->addWidget(controls_.lbFile, 1);

    // The toolkit's links: the drive box moves the folder list, the folder list moves the
    // file list; then the browser's own handlers run.
    connect(controls_.cbDrive, &DriveComboBox::Changed, this, [this] { cbDriveChange(); });
    connect(controls_.lbDirectory, &DirectoryListBox::Changed, this, [this] {
        controls_.lbFile->SetDirectory(controls_.lbDirectory->Directory());
        lbDirectoryChange();
    });
    connect(controls_.lbFile, &FileListBox::Clicked, this, [this] { FileListBox1DblClick(); });
    connect(controls_.lbFile, &FileListBox::KeyPressed, this, [this](int key) { lbFileKeyDown(key); });
    connect(controls_.lbFile, &FileListBox::Changed, this, [this] { lbFileChange(); });
}

void FileBrowserPanel::PlaceHousingList(QWidget& parent, const QRect& place)
{
    controls_.lbFileVer = Named(new FileListBox(&parent), "lbFileVer");
    controls_.lbFileVer->setGeometry(place);
    controls_.lbFileVer->SetMask(MaskOf(path_text::kImageExtension));
    connect(controls_.lbFileVer, &FileListBox::Clicked, this, [this] { lbFileVerClick(); });

    // Both file lists echo their selection into the compression tab's file name.
    const auto echo = [this](const QString& text) { emit NameEchoed(text); };
    controls_.lbFile->SetEcho(echo);
    controls_.lbFileVer->SetEcho(echo);
}

void FileBrowserPanel::SetDrives(std::vector<Drive> drives)
{
    controls_.cbDrive->SetDrives(std::move(drives));
}

void FileBrowserPanel::ShowFolder(const QString& folder)
{
    controls_.cbDrive->SetDriveFor(folder);
    controls_.lbDirectory->SetDrive(controls_.cbDrive->CurrentDrive());
    controls_.lbDirectory->SetDirectory(folder);
}

void FileBrowserPanel::ShowFile(const QString& file)
{
    ShowFolder(QFileInfo(file).absolutePath());
    // The package list shows the file as a click on it would (its housing list too).
    controls_.lbFile->SelectFile(QFileInfo(file).fileName());
}

QString FileBrowserPanel::Folder() const
{
    return controls_.lbFile->Directory();
}

void FileBrowserPanel::SetPackageMask(const QString& mask)
{
    controls_.lbFile->SetMask(mask);
}

void FileBrowserPanel::HighlightCurrentImage()
{
    const QString& current = session_.CurrentFileName();
    if (!current.isEmpty() && QDir(controls_.lbFileVer->Directory()) == QFileInfo(current).absoluteDir()) {
        controls_.lbFileVer->ShowCurrentFile(QFileInfo(current).fileName());
    }
}

void FileBrowserPanel::SetChoosingEnabled(bool enabled)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{controls_.cbDrive, controls_.lbDirectory,
                                                           controls_.lbFile, controls_.lbFileVer}) {
        widget->setEnabled(enabled);
    }
}

void FileBrowserPanel::Redraw()
{
    controls_.cbDrive->repaint();
    controls_.lbDirectory->repaint();
    controls_.lbFile->repaint();
}

void FileBrowserPanel::cbDriveChange()
{
    controls_.lbDirectory->SetDrive(controls_.cbDrive->CurrentDrive());
    emit SourceFolderShown(controls_.lbFile->Directory());
}

void FileBrowserPanel::lbDirectoryChange()
{
    // The current file stays current (and is what the update command writes), only its
    // picture goes while another folder is shown.
    emit PictureLeft();
    emit SourceFolderShown(controls_.lbDirectory->Directory());
    controls_.lbFileVer->SetDirectory(controls_.lbDirectory->Directory());
    emit Moved();
}

void FileBrowserPanel::FileListBox1DblClick()
{
    emit FileChosen(controls_.lbFile->FileName());
}

void FileBrowserPanel::lbFileKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        FileListBox1DblClick();
    }
}

void FileBrowserPanel::lbFileChange()
{
    const QString selected = controls_.lbFile->FileName();
    if (selected.isEmpty()) {
        emit PictureLeft();
    }
    emit NameEchoed(selected);
    // The housing list shows the images of this folder named after the package.
    const QString images = MaskOf(path_text::kImageExtension);
    controls_.lbFileVer->SetMask(selected.isEmpty() ? images
                                                    : QFileInfo(selected).completeBaseName() + images);
    HighlightCurrentImage();  // a click on a package loads it before this change arrives
    emit Moved();
}

void FileBrowserPanel::lbFileVerClick()
{
    emit FileChosen(controls_.lbFileVer->FileName());
}

}  // namespace zun::app
