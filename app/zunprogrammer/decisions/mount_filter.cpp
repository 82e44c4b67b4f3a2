#include "mount_filter.h"

#include <array>

namespace zun::app {

namespace {

constexpr std::array<const char*, 22> kSystemFileSystems{
    "proc",   "sysfs",       "devtmpfs", "devpts",     "tmpfs",   "cgroup",  "cgroup2",   "securityfs",
    "pstore", "debugfs",     "tracefs",  "configfs",   "fusectl", "mqueue",  "hugetlbfs", "bpf",
    "autofs", "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",    "squashfs"};

constexpr std::array<const char*, 4> kSystemFolders{"/proc", "/sys", "/dev", "/run"};

bool IsSystemFileSystem(const QByteArray& type)
{
    for (const char* system : kSystemFileSystems) {
        if (type == system) {
            return true;
        }
    }
    return false;
}

bool IsBelowSystemFolder(const QString& root)
{
    for (const char* folder : kSystemFolders) {
        const QString base = QLatin1String(folder);
        if (root == base || root.startsWith(base + QLatin1Char('/'))) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<Drive> DrivesFromMounts(const std::vector<MountCandidate>& mounts)
{
    std::vector<Drive> drives{{QStringLiteral("/"), QString()}};
    for (const MountCandidate& mount : mounts) {
        if (mount.root == QLatin1String("/")) {
            continue;
        }
        if (mount.removable || IsSystemFileSystem(mount.type) || IsBelowSystemFolder(mount.root)
            || mount.root.isEmpty()) {
            continue;
        }
        bool known = false;
        for (const Drive& drive : drives) {
            known = known || drive.root == mount.root;
        }
        if (!known) {
            const QString label = mount.name == mount.root ? QString() : mount.name;
            drives.push_back({mount.root, label});
        }
    }
    return drives;
}

}  // namespace zun::app
