#include "drive_combo_box.h"

#include <QDir>
#include <QSignalBlocker>
#include <QStyle>

namespace zun::app {

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] { emit Changed(); });
}

void DriveComboBox::SetDrives(std::vector<Drive> drives)
{
    const QSignalBlocker quiet(this);
    drives_ = std::move(drives);
    clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const Drive& drive : drives_) {
        const QString root = QDir::toNativeSeparators(drive.root);
        addItem(icon, drive.label.isEmpty() ? root : root + QLatin1String("  [") + drive.label + ']');
    }
}

QString DriveComboBox::CurrentDrive() const
{
    const int index = currentIndex();
    if (index < 0 || index >= static_cast<int>(drives_.size())) {
        return QStringLiteral("/");
    }
    return drives_[static_cast<std::size_t>(index)].root;
}

void DriveComboBox::SetDriveFor(const QString& path)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(DriveIndexForPath(drives_, path));
}

}  // namespace zun::app
