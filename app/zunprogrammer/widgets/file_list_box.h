#pragma once

#include "file_mask.h"

#include <QFileSystemWatcher>
#include <QListWidget>

#include <functional>

namespace zun::app {

// A list of the files of one folder that match a mask, names shown with their extensions.
// It reads its folder again when the folder or the mask changes, and when the folder's
// contents change on disk (a package unpacked beside itself shows its images at once).
//
// Events come in the order the window's handlers expect: a mouse click raises Clicked first
// and then, when the click changed the selection, Changed; keyboard moves raise Changed at
// once. Before Changed, and whenever the folder or the mask changes, the linked edit (if any)
// receives the selected file's name, or the mask when nothing is selected.
class FileListBox : public QListWidget {
    Q_OBJECT

public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString Directory() const { return directory_; }
    void SetDirectory(const QString& folder);
    QString Mask() const { return maskText_; }
    void SetMask(const QString& mask);
    // Full name of the selected file; empty when nothing is selected.
    QString FileName() const;
    // Selects the file of that name (without folder), or nothing.
    void SelectFile(const QString& name);
    // Highlights the file of that name (without folder) as the list's current line, reading the
    // folder again when it is not listed yet; nothing is announced.
    void ShowCurrentFile(const QString& name);
    // The edit that echoes the selection (the compression tab's file name).
    void SetEcho(std::function<void(const QString&)> echo) { echo_ = std::move(echo); }

signals:
    void Clicked();
    void Changed();
    void KeyPressed(int key);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void ReadFolder(bool announce);
    void SelectionMoved();
    void AnnounceChange();

    QString directory_;
    QString maskText_ = QStringLiteral("*.*");
    FileMask mask_;
    std::function<void(const QString&)> echo_;
    QFileSystemWatcher watcher_;
    bool inMouseClick_ = false;
    bool changeWaiting_ = false;
    bool filling_ = false;
};

}  // namespace zun::app
