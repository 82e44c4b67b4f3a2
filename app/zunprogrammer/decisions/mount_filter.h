#pragma once

#include "drives.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace zun::app {

// A mounted file system as the system reports it.
struct MountCandidate {
    QString root;
    QByteArray type;
    QString name;
    bool removable = false;
};

// The drives among the mounts: the root first and always, then every other mount that holds
// user files (not removable, not a kernel or memory file system, not below /proc, /sys, /dev or
// /run), in the order reported, each once.
std::vector<Drive> DrivesFromMounts(const std::vector<MountCandidate>& mounts);

}  // namespace zun::app
