// The mounted drives the drive box offers, as the system reports them.
#include "mounted_drives.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zun::files {
namespace {

using app::Drive;

#ifdef _WIN32
// The drive box on Windows: the system's own drive is offered, by its root, and a path on it
// belongs to it whatever the case of its letter.
TEST(DriveList, OffersTheSystemDriveOnWindows)
{
    const std::vector<Drive> drives = MountedDrives();
    const QString system = QString::fromLocal8Bit(qgetenv("SystemDrive")).toUpper() + QLatin1Char('/');
    ASSERT_EQ(system.size(), 3) << "SystemDrive is not set";
    const auto found = std::find_if(drives.begin(), drives.end(),
                                    [&system](const Drive& d) { return d.root.toUpper() == system; });
    ASSERT_NE(found, drives.end());
    const int index = static_cast<int>(found - drives.begin());
    EXPECT_EQ(app::DriveIndexForPath(drives, system + QStringLiteral("Piloty/TV.eez")), index);
    EXPECT_EQ(app::DriveIndexForPath(drives, system.toLower() + QStringLiteral("piloty")), index);
}
#else
// Elsewhere the system's root comes first and holds every path.
TEST(DriveList, OffersTheRootFirst)
{
    const std::vector<Drive> drives = MountedDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front().root, QStringLiteral("/"));
    EXPECT_GE(app::DriveIndexForPath(drives, QStringLiteral("/some/where")), 0);
}
#endif

}  // namespace
}  // namespace zun::files
