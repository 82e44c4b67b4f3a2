// The name of a backup of the remote's memory.
#include "backup_file_name.h"

#include <gtest/gtest.h>

namespace zun::app {
namespace {

TEST(BackupFileName, DateTimeAndTheImagesNameMadeSafe)
{
    const QDateTime when(QDate(2026, 12, 15), QTime(19, 30, 5));
    const std::pair<const char*, const char*> rows[] = {
        {"/home/tech/pilots/TV 2000.eep", "2026-12-15_193005_TV_2000.eep"},
        {"QXAT1.v2.eep", "2026-12-15_193005_QXAT1.v2.eep"},
        {"C:\\Piloty\\Sat:1*?.eep", "2026-12-15_193005_Sat_1__.eep"},
        {"/p/Pilot zółty<>|\".eep", "2026-12-15_193005_Pilot_zółty____.eep"},
        {"", "2026-12-15_193005_remote.eep"},
        {"/p/.eep", "2026-12-15_193005_remote.eep"},
    };
    for (const auto& [image, name] : rows) {
        EXPECT_EQ(BackupFileName(when, QString::fromUtf8(image)), QString::fromUtf8(name)) << image;
    }
    const QString longName = BackupFileName(when, QString(200, QLatin1Char('a')) + QLatin1String(".eep"));
    EXPECT_EQ(longName,
              QLatin1String("2026-12-15_193005_") + QString(64, QLatin1Char('a')) + QLatin1String(".eep"));
}

}  // namespace
}  // namespace zun::app
