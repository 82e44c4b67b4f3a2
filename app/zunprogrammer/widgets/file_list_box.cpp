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
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { ReadFolder(false); });
}

void FileListBox::SetDirectory(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (!directory_.isEmpty()) {
        watcher_.removePath(directory_);
    }
    directory_ = clean;
    if (QFileInfo(directory_).isDir()) {
        watcher_.addPath(directory_);
    }
    ReadFolder(true);
}

void FileListBox::SetMask(const QString& mask)
{
    maskText_ = mask;
    mask_ = FileMask(mask);
    ReadFolder(true);
}

QString FileListBox::FileName() const
{
    const QListWidgetItem* item = currentItem();
    if (item == nullptr || !item->isSelected() || directory_.isEmpty()) {
        return {};
    }
    return QDir(directory_).filePath(item->text());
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

void FileListBox::ShowCurrentFile(const QString& name)
{
    QList<QListWidgetItem*> found = findItems(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (found.isEmpty()) {
        ReadFolder(false);
        found = findItems(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    }
    filling_ = true;
    if (found.isEmpty()) {
        setCurrentRow(-1);
    } else {
        setCurrentItem(found.first());
    }
    filling_ = false;
}

// Qt makes the first line current when the list gets the focus without a current line; that
// selects nothing and is no change of the user's.
void FileListBox::focusInEvent(QFocusEvent* event)
{
    filling_ = true;
    QListWidget::focusInEvent(event);
    filling_ = false;
}

// Reads the folder again. A new folder or mask is announced (echo and change handler); a
// change on disk only keeps the list true, and announces only a selection that went away.
void FileListBox::ReadFolder(bool announce)
{
    const QString selected = currentItem() && currentItem()->isSelected() ? currentItem()->text() : QString();
    QStringList names;
    if (!directory_.isEmpty()) {
        const QStringList files =
            QDir(directory_)
                .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
        for (const QString& file : files) {
            if (mask_.Matches(file)) {
                names.append(file);
            }
        }
    }
    filling_ = true;
    clear();
    addItems(names);
    bool stillSelected = false;
    if (!announce && !selected.isEmpty()) {
        const QList<QListWidgetItem*> found =
            findItems(selected, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (!found.isEmpty()) {
            setCurrentItem(found.first());
            stillSelected = true;
        }
    }
    if (!stillSelected) {
        setCurrentRow(-1);
    }
    filling_ = false;
    if (announce || (!selected.isEmpty() && !stillSelected)) {
        AnnounceChange();
    }
}

void FileListBox::SelectionMoved()
{
    if (filling_) {
        return;
    }
    if (inMouseClick_) {
        changeWaiting_ = true;  // announced after the click handler
        return;
    }
    AnnounceChange();
}

void FileListBox::AnnounceChange()
{
    if (echo_) {
        const QListWidgetItem* item = currentItem();
        echo_(item != nullptr && item->isSelected() ? item->text() : maskText_);
    }
    emit Changed();
}

void FileListBox::mousePressEvent(QMouseEvent* event)
{
    inMouseClick_ = event->button() == Qt::LeftButton;
    changeWaiting_ = false;
    QListWidget::mousePressEvent(event);
}

void FileListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    if (!inMouseClick_) {
        return;
    }
    inMouseClick_ = false;
    if (itemAt(event->position().toPoint()) != nullptr) {
        emit Clicked();
    }
    if (changeWaiting_) {
        changeWaiting_ = false;
        AnnounceChange();
    }
}

void FileListBox::keyPressEvent(QKeyEvent* event)
{
    emit KeyPressed(event->key());
    QListWidget::keyPressEvent(event);
}

}  // namespace zun::app
