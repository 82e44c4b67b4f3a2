#pragma once

#include <QTreeWidget>

namespace zun::app {

// The folder list: the current folder's path from its drive's root down, one level a line,
// followed by its sub-folders. Opening a line (double click or Enter) makes it the current
// folder; every new folder raises Changed.
class DirectoryListBox : public QTreeWidget {
    Q_OBJECT

public:
    explicit DirectoryListBox(QWidget* parent = nullptr);

    QString Directory() const { return directory_; }
    void SetDirectory(const QString& folder);
    QString Drive() const { return drive_; }
    // Moves to the root of another drive; the folder becomes that root.
    void SetDrive(const QString& root);

signals:
    void Changed();

protected:
    // The levels are always open: no branch marks to click.
    void drawBranches(QPainter* /*painter*/, const QRect& /*rect*/,
                      const QModelIndex& /*index*/) const override
    {}

private:
    void Fill();
    void Open(QTreeWidgetItem* item);

    QString drive_ = QStringLiteral("/");
    QString directory_;
};

}  // namespace zun::app
