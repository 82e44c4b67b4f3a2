#pragma once

#include <QString>

#include <vector>

namespace zun::app {

// A file system the drive box offers.
struct Drive {
    QString root;  // "/", "/home", "C:/"
    QString label;  // shown beside the root when there is one
};

// The drive holding a path: the one with the longest root that contains it.
int DriveIndexForPath(const std::vector<Drive>& drives, const QString& path);

}  // namespace zun::app
