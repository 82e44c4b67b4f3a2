#pragma once

#include <QString>

#include <vector>

namespace zun::app {

// A file system the drive box offers.
struct Drive {
    QString root;  // "/", "/home", "C:/"
    QString label;  // shown beside the root when there is one
};

// The mounted file systems a user keeps packages on: fixed disks, network shares and optical
// discs, never removable media. The first is the system's root. One implementation per system.
std::vector<Drive> MountedDrives();

// The drive holding a path: the one with the longest root that contains it.
int DriveIndexForPath(const std::vector<Drive>& drives, const QString& path);

}  // namespace zun::app
