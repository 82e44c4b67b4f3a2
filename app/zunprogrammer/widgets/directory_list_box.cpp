#include "directory_list_box.h"

#include "drives.h"

#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

namespace zun::app {

namespace {

constexpr int kPathRole = Qt::UserRole;

// The folders from the drive's root down to the folder, each as a full path.
QStringList PathLevels(const QString& drive, const QString& folder)
{
    QStringList levels{drive};
    QString rest = folder.mid(drive.size());
    const QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = drive;
    for (const QString& part : parts) {
        path = QDir(path).filePath(part);
        levels.append(path);
    }
    return levels;
}

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(10);
    setUniformRowHeights(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { Open(item); });
}

void DirectoryListBox::SetDrive(const QString& root)
{
    drive_ = QDir::cleanPath(root);
    SetDirectory(drive_);
}

void DirectoryListBox::SetDirectory(const QString& folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (DriveIndexForPath({{drive_, QString()}}, clean) < 0) {
        drive_ = QDir::rootPath();  // a folder on another drive starts from the system's root
    }
    directory_ = clean;
    Fill();
    emit Changed();
}

void DirectoryListBox::Fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem* parent = nullptr;
    const QStringList levels = PathLevels(drive_, directory_);
    for (const QString& level : levels) {
        const QString name = level == drive_ ? QDir::toNativeSeparators(drive_) : QDir(level).dirName();
        auto* item = parent ? new QTreeWidgetItem(parent, {name}) : new QTreeWidgetItem(this, {name});
        item->setIcon(0, open);
        item->setData(0, kPathRole, level);
        item->setExpanded(true);
        parent = item;
    }
    const QStringList subFolders =
        QDir(directory_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subFolders) {
        auto* item = new QTreeWidgetItem(parent, {sub});
        item->setIcon(0, closed);
        item->setData(0, kPathRole, QDir(directory_).filePath(sub));
    }
    expandAll();
    if (parent != nullptr) {
        setCurrentItem(parent);
        scrollToItem(parent);
    }
}

void DirectoryListBox::Open(QTreeWidgetItem* item)
{
    if (item != nullptr) {
        SetDirectory(item->data(0, kPathRole).toString());
    }
}

}  // namespace zun::app
