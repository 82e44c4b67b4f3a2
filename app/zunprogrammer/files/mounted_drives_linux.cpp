#include "mounted_drives.h"

#include "mount_filter.h"

#include <QFile>
#include <QStorageInfo>

namespace zun::files {

namespace {

// "/dev/sdb1" -> "sdb": the block device whose "removable" flag the kernel publishes.
QString ParentBlockDevice(const QByteArray& device)
{
    QString name = QString::fromLocal8Bit(device).section(QLatin1Char('/'), -1);
    if (name.startsWith(QLatin1String("nvme")) || name.startsWith(QLatin1String("mmcblk"))) {
        const qsizetype partition = name.lastIndexOf(QLatin1Char('p'));
        return partition > 0 ? name.left(partition) : name;
    }
    while (!name.isEmpty() && name.back().isDigit()) {
        name.chop(1);
    }
    return name;
}

bool KernelSaysRemovable(const QByteArray& device)
{
    if (!device.startsWith("/dev/")) {
        return false;
    }
    QFile flag(QLatin1String("/sys/block/") + ParentBlockDevice(device) + QLatin1String("/removable"));
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

}  // namespace

std::vector<app::Drive> MountedDrives()
{
    std::vector<app::MountCandidate> candidates;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes) {
        candidates.push_back({volume.rootPath(), volume.fileSystemType(), volume.displayName(),
                              KernelSaysRemovable(volume.device())});
    }
    return app::DrivesFromMounts(candidates);
}

}  // namespace zun::files
