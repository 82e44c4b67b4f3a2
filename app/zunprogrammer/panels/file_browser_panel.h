#pragma once

#include "drives.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace zun::session {
class ProgrammerSession;
}

namespace zun::app {

class DirectoryListBox;
class DriveComboBox;
class FileListBox;

// The browser's controls, each carrying its design name as its object name (language files
// address them by it).
struct FileBrowserControls {
    DriveComboBox* cbDrive = nullptr;
    DirectoryListBox* lbDirectory = nullptr;
    FileListBox* lbFile = nullptr;  // the packages of the folder
    FileListBox* lbFileVer = nullptr;  // the housings: the images of the folder named after the package
};

// The file browser: the drive box, the folder list and the package list in a column, and the
// housing list that stands under the remote's picture. It keeps their links (the drive moves the
// folder, the folder moves both file lists, the package picks the housing list's mask) and says
// what the user chose; the main window connects it to the session and to the compression tab.
//
// Its signals come in the order the lists change, each at once: the compression tab's file
// name is the lists' echo, the last one wins (the housing list reads its folder last).
class FileBrowserPanel final : public QWidget {
    Q_OBJECT

public:
    // The image the housing list highlights is the session's current file.
    explicit FileBrowserPanel(const session::ProgrammerSession& session, QWidget* parent = nullptr);

    // Makes the housing list in its place under the remote's picture; the browser works once it
    // is there.
    void PlaceHousingList(QWidget& parent, const QRect& place);

    const FileBrowserControls& Controls() const { return controls_; }

    void SetDrives(std::vector<Drive> drives);
    // The drive box and the folder list aimed at a folder.
    void ShowFolder(const QString& folder);
    // The folder of a file shown, and the file selected in the package list as a click on it would.
    void ShowFile(const QString& file);
    // The folder the package list shows.
    QString Folder() const;
    void SetPackageMask(const QString& mask);
    // The housing list shows the current image as its current line, when it lists it.
    void HighlightCurrentImage();
    // Nothing can be chosen while the programmer is busy with the remote.
    void SetChoosingEnabled(bool enabled);
    // Each list drawn again at once (after the compression tab wrote into a folder).
    void Redraw();

signals:
    // A package clicked or entered, or a housing clicked: the file to make current.
    void FileChosen(const QString& path);
    // The lists' echo: the selected file's name, or the list's mask.
    void NameEchoed(const QString& text);
    // The folder the compression tab packs from.
    void SourceFolderShown(const QString& folder);
    // Another folder is shown, or no package selected: the remote's picture goes.
    void PictureLeft();
    // The browser has moved: the compression tab's buttons follow.
    void Moved();

private:
    void cbDriveChange();
    void lbDirectoryChange();
    void FileListBox1DblClick();
    void lbFileKeyDown(int key);
    void lbFileChange();
    void lbFileVerClick();

    const session::ProgrammerSession& session_;
    FileBrowserControls controls_;
};

}  // namespace zun::app
