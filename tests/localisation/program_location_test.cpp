#include "zun/localisation/path_case.h"
#include "zun/localisation/program_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace zun {
namespace {

struct SettingsPathCase {
    const char* program;
    const char* userConfig;
    bool writable;
    const char* expected;
};

void PrintTo(const SettingsPathCase& c, std::ostream* os)
{
    *os << c.program << (c.writable ? " writable" : " read-only")
        << (*c.userConfig == '\0' ? " without user folder" : "");
}

// A path from the root as the program makes it absolute: on Windows it gains the current drive
// ("Z:/opt/..." under Wine); elsewhere it stays as written.
QString Absolute(const char* path)
{
    const QString written = QString::fromUtf8(path);
#ifdef _WIN32
    const QString absolute = QFileInfo(written).absoluteFilePath();
    return written.endsWith(u'/') && !absolute.endsWith(u'/') ? absolute + u'/' : absolute;
#else
    return written;
#endif
}

// Windows' file systems ignore case themselves: there a path asked in another case already names
// the file, and the names compare without regard to case.
#ifdef _WIN32
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseSensitive;
#endif

class SettingsPathRule : public testing::TestWithParam<SettingsPathCase> {};

TEST_P(SettingsPathRule, ChoosesTheFile)
{
    const SettingsPathCase& c = GetParam();
    // The user's folder is taken as given; a file beside the program is where the program is.
    const QString userConfig = QString::fromUtf8(c.userConfig);
    const bool inUserFolder =
        !userConfig.isEmpty() && QString::fromUtf8(c.expected).startsWith(userConfig + u'/');
    EXPECT_EQ(ChooseSettingsPath(QString::fromUtf8(c.program), QString::fromUtf8(c.userConfig), c.writable),
              inUserFolder ? QString::fromUtf8(c.expected) : Absolute(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SettingsPathRule,
    testing::Values(SettingsPathCase{"/opt/zun/ZUNProgrammer", "/home/u/.config/ZUNProgrammer", true,
                                     "/opt/zun/ZUNProgrammer.ini"},  // no extension: ".ini" appended
                    SettingsPathCase{"/opt/zun/ZUNProgrammer.exe", "", true, "/opt/zun/ZUNProgrammer.ini"},
                    SettingsPathCase{"/opt/zun.d/prog.v1.bin", "", true, "/opt/zun.d/prog.v1.ini"},
                    SettingsPathCase{"/opt/zun/.prog", "", true, "/opt/zun/.prog.ini"},
                    SettingsPathCase{"/media/cdrom/ZUNProgrammer", "/home/u/.config/ZUNProgrammer", false,
                                     "/home/u/.config/ZUNProgrammer/ZUNProgrammer.ini"},
                    SettingsPathCase{"/media/cdrom/ZUNProgrammer.exe", "/home/u/.config/ZUNProgrammer", false,
                                     "/home/u/.config/ZUNProgrammer/ZUNProgrammer.ini"},
                    SettingsPathCase{"/media/cdrom/ZUNProgrammer", "", false,
                                     "/media/cdrom/ZUNProgrammer.ini"}));  // nowhere else to go

TEST(ProgramLocation, TheFolderTestDecidesAndTheLanguageFolderStaysBesideTheProgram)
{
    ProgramLocation location;
    location.programPath = QStringLiteral("/media/cdrom/bin/zunprog");
    location.userConfigFolder = QStringLiteral("/home/u/.config/ZUNProgrammer");
    QString askedFolder;
    location.folderWritable = [&askedFolder](const QString& folder) {
        askedFolder = folder;
        return false;
    };
    EXPECT_EQ(SettingsFilePath(location), QStringLiteral("/home/u/.config/ZUNProgrammer/zunprog.ini"));
    EXPECT_EQ(askedFolder, Absolute("/media/cdrom/bin/"));
    EXPECT_EQ(LanguageFolderOf(location), Absolute("/media/cdrom/bin/lang/"));
}

TEST(ProgramLocation, PrepareSettingsFolderMakesOnlyTheUserFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("prog")));
    ProgramLocation location;
    location.programPath = dir.filePath(QStringLiteral("prog/zunprog"));
    location.userConfigFolder = dir.filePath(QStringLiteral("config/ZUNProgrammer"));
    bool writable = true;
    location.folderWritable = [&writable](const QString&) { return writable; };

    EXPECT_TRUE(PrepareSettingsFolder(location));  // beside the program: nothing to make
    EXPECT_FALSE(QFileInfo::exists(location.userConfigFolder));

    writable = false;
    EXPECT_TRUE(PrepareSettingsFolder(location));
    EXPECT_TRUE(QFileInfo(location.userConfigFolder).isDir());

    location.userConfigFolder = dir.filePath(QStringLiteral("prog/zunprog/config"));  // under a file
    QFile program(location.programPath);
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    EXPECT_FALSE(PrepareSettingsFolder(location));

    writable = true;
    location.programPath = dir.filePath(QStringLiteral("gone/zunprog"));  // never created
    EXPECT_FALSE(PrepareSettingsFolder(location));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

// An installed program: usr/bin/<program> and the language files in usr/share/zun-programmer/lang.
struct LanguageFolderCase {
    const char* name;
    const char* folders;  // made under the temporary root, separated by ";"
    const char* expectedLanguageFolder;
    bool installed;  // the settings file in the user's folder although bin/ can be written
};

void PrintTo(const LanguageFolderCase& c, std::ostream* os)
{
    *os << c.name;
}

class LanguageFolderRule : public testing::TestWithParam<LanguageFolderCase> {};

TEST_P(LanguageFolderRule, BesideTheProgramFirstThenTheInstallation)
{
    const LanguageFolderCase& c = GetParam();
    QTemporaryDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    for (const QString& folder : QString::fromUtf8(c.folders).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        ASSERT_TRUE(QDir(root).mkpath(folder));
    }
    ProgramLocation location;
    location.programPath = root + QStringLiteral("/usr/bin/ZUNProgrammer");
    location.userConfigFolder = root + QStringLiteral("/home/.config/ZUNProgrammer");
    location.folderWritable = [](const QString&) { return true; };
    location.installedLanguageFolder = QStringLiteral("../share/zun-programmer/lang");

    EXPECT_EQ(LanguageFolderOf(location),
              root + QLatin1Char('/') + QString::fromUtf8(c.expectedLanguageFolder));
    EXPECT_EQ(RunsInstalled(location), c.installed);
    EXPECT_EQ(SettingsFilePath(location),
              c.installed ? location.userConfigFolder + QStringLiteral("/ZUNProgrammer.ini")
                          : root + QStringLiteral("/usr/bin/ZUNProgrammer.ini"));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LanguageFolderRule,
    testing::Values(LanguageFolderCase{"installed", "usr/bin;usr/share/zun-programmer/lang",
                                       "usr/share/zun-programmer/lang/", true},
                    LanguageFolderCase{"beside wins", "usr/bin/lang;usr/share/zun-programmer/lang",
                                       "usr/bin/lang/", false},
                    LanguageFolderCase{"beside in other case", "usr/bin/Lang;usr/share/zun-programmer/lang",
                                       "usr/bin/lang/", false},
                    LanguageFolderCase{"neither", "usr/bin", "usr/bin/lang/", false},
                    LanguageFolderCase{"installation without its language folder",
                                       "usr/bin;usr/share/zun-programmer", "usr/bin/lang/", false}));

TEST(ProgramLocation, WithoutAnInstalledFolderOnlyTheFolderBesideCounts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("share/zun-programmer/lang")));
    ProgramLocation location;
    location.programPath = dir.filePath(QStringLiteral("bin/ZUNProgrammer"));
    EXPECT_EQ(LanguageFolderOf(location), dir.filePath(QStringLiteral("bin/lang/")));
    EXPECT_FALSE(RunsInstalled(location));
}

TEST(PathCase, FindsFilesAndFoldersWithoutRegardToCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Lang")));
    QFile file(dir.filePath(QStringLiteral("Lang/English.lng")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const QString stored = dir.filePath(QStringLiteral("Lang/English.lng"));
    for (const QString& asked : {dir.filePath(QStringLiteral("lang/english.lng")), stored}) {
        const QString resolved = ResolvePathIgnoringCase(asked);
        EXPECT_EQ(resolved.compare(stored, kFileNameCase), 0) << resolved.toStdString();
        EXPECT_TRUE(QFile::exists(resolved)) << resolved.toStdString();
    }
    const QString missing = dir.filePath(QStringLiteral("lang/Polski.lng"));
    EXPECT_EQ(ResolvePathIgnoringCase(missing), missing);
    EXPECT_EQ(ResolvePathIgnoringCase(QString()), QString());
}

}  // namespace
}  // namespace zun
