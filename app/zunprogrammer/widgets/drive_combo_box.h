#pragma once

#include "drives.h"

#include <QComboBox>

#include <vector>

namespace zun::app {

// The drive box: the mounted file systems that hold user files (no removable media).
class DriveComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    // Offers these drives (start-up reads the system's list).
    void SetDrives(std::vector<Drive> drives);
    const std::vector<Drive>& Drives() const { return drives_; }
    QString CurrentDrive() const;
    // Selects the drive holding the path, without raising Changed.
    void SetDriveFor(const QString& path);

signals:
    // The user chose another drive.
    void Changed();

private:
    std::vector<Drive> drives_;
};

}  // namespace zun::app
