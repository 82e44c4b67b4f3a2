#include "file_list_box.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>

namespace zun::app {

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::currentRowChanged, this, [this] { SelectionMoved(); });
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { ReadFolder(false); });
}

void FileListBox::SetDirectory(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (!FDirectory.isEmpty()) {
        FWatcher.removePath(FDirectory);
    }
    FDirectory = clean;
    if (QFileInfo(FDirectory).isDir()) {
        FWatcher.addPath(FDirectory);
    }
    ReadFolder(true);
}

void FileListBox::SetMask(const QString& mask)
{
    FMaskText = mask;
    FMask = FileMask(mask);
    ReadFolder(true);
}

QString FileListBox::FileName() const
{
    const QListWidgetItem* item = currentItem();
    if (item == nullptr || !item->isSelected() || FDirectory.isEmpty()) {
        return {};
    }
    return QDir(FDirectory).filePath(item->text());
}

void FileListBox::SelectFile(const QString& name)
{
    const QList<QListWidgetItem*> found = findItems(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (found.isEmpty()) {
        setCurrentRow(-1);
    } else {
        setCurrentItem(found.first());
    }
}

// Reads the folder again. A new folder or mask is announced (echo and change handler); a
// change on disk only keeps the list true, and announces only a selection that went away.
void FileListBox::ReadFolder(bool announce)
{
    const QString selected = currentItem() && currentItem()->isSelected() ? currentItem()->text() : QString();
    QStringList names;
    if (!FDirectory.isEmpty()) {
        const QStringList files = QDir(FDirectory).entryList(
            QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
        for (const QString& file : files) {
            if (FMask.Matches(file)) {
                names.append(file);
            }
        }
    }
    FFilling = true;
    clear();
    addItems(names);
    bool stillSelected = false;
    if (!announce && !selected.isEmpty()) {
        const QList<QListWidgetItem*> found = findItems(selected, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (!found.isEmpty()) {
            setCurrentItem(found.first());
            stillSelected = true;
        }
    }
    if (!stillSelected) {
        setCurrentRow(-1);
    }
    FFilling = false;
    if (announce || (!selected.isEmpty() && !stillSelected)) {
        AnnounceChange();
    }
}

void FileListBox::SelectionMoved()
{
    if (FFilling) {
        return;
    }
    if (FInMouseClick) {
        FChangeWaiting = true;  // announced after the click handler
        return;
    }
    AnnounceChange();
}

void FileListBox::AnnounceChange()
{
    if (FEcho) {
        const QListWidgetItem* item = currentItem();
        FEcho(item != nullptr && item->isSelected() ? item->text() : FMaskText);
    }
    emit Changed();
}

void FileListBox::mousePressEvent(QMouseEvent* event)
{
    FInMouseClick = event->button() == Qt::LeftButton;
    FChangeWaiting = false;
    QListWidget::mousePressEvent(event);
}

void FileListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    if (!FInMouseClick) {
        return;
    }
    FInMouseClick = false;
    if (itemAt(event->position().toPoint()) != nullptr) {
        emit Clicked();
    }
    if (FChangeWaiting) {
        FChangeWaiting = false;
        AnnounceChange();
    }
}

void FileListBox::keyPressEvent(QKeyEvent* event)
{
    emit KeyPressed(event->key());
    QListWidget::keyPressEvent(event);
}

}  // namespace zun::app
