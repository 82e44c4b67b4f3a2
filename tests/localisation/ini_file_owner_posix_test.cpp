// The settings file's owner and group through a write (POSIX hosts): a file shared by a group
// stays the group's.
#include "user_process_posix.h"

#include "zun/localisation/ini_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zun {
namespace {

constexpr gid_t kTechnicians = 4242;  // a group the test user is a member of, not their own

struct stat StatusOf(const QString& path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class SharedSettingsFile : public testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "making a file of another owner and group needs the superuser";
        ASSERT_TRUE(dir_.isValid());
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Config]\nCOM=1\n");
        file.close();
    }

    // The folder and the file: owner, group and mode.
    void Share(uid_t owner, gid_t group, mode_t folderMode)
    {
        const QByteArray folder = QFile::encodeName(dir_.path());
        const QByteArray file = QFile::encodeName(path_);
        ASSERT_EQ(::chown(folder.constData(), owner, group), 0);
        ASSERT_EQ(::chmod(folder.constData(), folderMode), 0);
        ASSERT_EQ(::chown(file.constData(), owner, group), 0);
        ASSERT_EQ(::chmod(file.constData(), 0664), 0);
    }

    void ExpectKept(uid_t owner, gid_t group, const QByteArray& contents)
    {
        const struct stat status = StatusOf(path_);
        EXPECT_EQ(status.st_uid, owner);
        EXPECT_EQ(status.st_gid, group);
        EXPECT_EQ(status.st_mode & 07777, 0664u);
        EXPECT_EQ(Contents(path_), contents);
    }

    QTemporaryDir dir_;
    QString path_ = dir_.filePath(QStringLiteral("ZUNProgrammer.ini"));
};

// The program's folder of a group (root:techs 2775 is usual, 0775 here so that the writing user's
// own group would be a new file's): a member's save leaves the file root's and the group's, and
// the next member can write it.
TEST_F(SharedSettingsFile, AMembersSaveKeepsTheFileTheGroups)
{
    Share(0, kTechnicians, 0775);

    const std::optional<std::string> outcome = test::RunAsOrdinaryUser(
        [this] {
            IniFile(path_).WriteInteger("Config", "COM", 3);
            return std::string("written");
        },
        {kTechnicians});

    EXPECT_EQ(outcome, "written");
    ExpectKept(0, kTechnicians, "[Config]\nCOM=3\n");
}

// Where the process may give the new file the former owner and group, the replace is atomic and
// keeps both.
TEST_F(SharedSettingsFile, TheSuperusersSaveKeepsTheFormerOwnerAndGroup)
{
    Share(1234, kTechnicians, 0775);

    IniFile(path_).WriteInteger("Config", "COM", 4);

    ExpectKept(1234, kTechnicians, "[Config]\nCOM=4\n");
}

}  // namespace
}  // namespace zun
