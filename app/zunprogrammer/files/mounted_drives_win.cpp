#include "mounted_drives.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

namespace zun::files {

std::vector<app::Drive> MountedDrives()
{
    std::vector<app::Drive> drives;
    const QFileInfoList roots = QDir::drives();
    for (const QFileInfo& root : roots) {
        const QString path = root.absoluteFilePath();
        const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
        switch (GetDriveTypeW(native.c_str())) {
        case DRIVE_FIXED:
        case DRIVE_REMOTE:
        case DRIVE_CDROM:
            drives.push_back({path, QString()});
            break;
        default:
            break;  // removable media and unknown kinds are not offered
        }
    }
    return drives;
}

}  // namespace zun::files
