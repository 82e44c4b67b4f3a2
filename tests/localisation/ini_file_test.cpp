#include "lang_sandbox.h"

#include "zun/localisation/ini_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zun {
namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class IniFileTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("ZUNProgrammer.ini"));
};

TEST_F(IniFileTest, TheFirstWriteCreatesTheFile)
{
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Language", "Lang", "default"), "default");
    ini.WriteString("Language", "Lang", "/opt/zun/lang/English.lng");
    EXPECT_EQ(Contents(path), "[Language]\nLang=/opt/zun/lang/English.lng\n");
    EXPECT_EQ(ini.ReadString("LANGUAGE", "lang", ""), "/opt/zun/lang/English.lng");
}

TEST_F(IniFileTest, AWrittenEntryKeepsTheRestOfTheFile)
{
    const QByteArray before = "; kept\r\n[Config]\r\nCOM=3\r\n\r\n[Language]\r\nLang=a\r\nOther=b\r\n";
    Put(path, before);
    IniFile ini(path);
    ini.WriteString("language", "LANG", "z");
    QByteArray expected = before;
    expected.replace("Lang=a", "Lang=z");
    EXPECT_EQ(Contents(path), expected);
    EXPECT_EQ(ini.ReadInteger("Config", "COM", 1), 3);
}

TEST_F(IniFileTest, AnUnchangedEntryIsNotWrittenAgain)
{
    Put(path, "[Language]\nLang=a\n");
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-30);
    ASSERT_TRUE(test::BackdateFile(path, old));
    IniFile(path).WriteString("Language", "Lang", "a");
    EXPECT_EQ(QFileInfo(path).lastModified().toUTC(), old);
    IniFile(path).WriteString("Language", "Lang", "b");
    EXPECT_NE(QFileInfo(path).lastModified().toUTC(), old);
}

TEST_F(IniFileTest, AFailedWriteRaisesTheErrorTextAndLeavesNoFile)
{
    const QString unreachable = dir.filePath(QStringLiteral("no-such-folder/ZUNProgrammer.ini"));
    try {
        IniFile(unreachable).WriteString("Language", "Lang", "x");
        FAIL() << "no error";
    } catch (const IniWriteError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Unable to write to ") + unreachable);
        EXPECT_EQ(error.Path(), unreachable);
    }
    EXPECT_FALSE(QFileInfo::exists(unreachable));
}

TEST_F(IniFileTest, AFolderInPlaceOfTheFileIsAWriteError)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ZUNProgrammer.ini")));
    EXPECT_THROW(IniFile(path).WriteString("Language", "Lang", "x"), IniWriteError);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(IniFileTest, AReadOnlyFileIsAWriteErrorAndStaysAsItWas)
{
    Put(path, "[Language]\nLang=a\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    if (QFileInfo(path).isWritable()) {
        GTEST_SKIP() << "this user may write files whatever their permissions";
    }
    EXPECT_THROW(IniFile(path).WriteString("Language", "Lang", "b"), IniWriteError);
    EXPECT_EQ(Contents(path), "[Language]\nLang=a\n");
}

TEST_F(IniFileTest, AValueThatWouldBreakTheFileIsRefusedAndTheFileKept)
{
    Put(path, "[Language]\nLang=a\n");
    EXPECT_THROW(IniFile(path).WriteString("Language", "Lang", "a\n[Config]\nCOM=9"), IniWriteError);
    EXPECT_EQ(Contents(path), "[Language]\nLang=a\n");
}

TEST_F(IniFileTest, WritingLeavesNoTemporaryFiles)
{
    IniFile ini(path);
    ini.WriteString("Config", "COM", "1");
    ini.WriteInteger("Config", "COM", 4);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("ZUNProgrammer.ini")});
    EXPECT_EQ(ini.ReadInteger("Config", "COM", 1), 4);
}

TEST_F(IniFileTest, ReadIntegerFallsBackOnAnythingButAWholeNumber)
{
    Put(path, "[Config]\nA=0\nB=-1\nC=word\nD=\nE= 5 \nF=3x\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Config", "A", 1), 0);
    EXPECT_EQ(ini.ReadInteger("Config", "B", 1), -1);
    EXPECT_EQ(ini.ReadInteger("Config", "C", 1), 1);
    EXPECT_EQ(ini.ReadInteger("Config", "D", 1), 1);
    EXPECT_EQ(ini.ReadInteger("Config", "E", 1), 5);
    EXPECT_EQ(ini.ReadInteger("Config", "F", 1), 1);
    EXPECT_EQ(ini.ReadInteger("Config", "Missing", 7), 7);
}

}  // namespace
}  // namespace zun
