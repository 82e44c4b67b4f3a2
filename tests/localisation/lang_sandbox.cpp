#include "lang_sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace zun::test {

LangSandbox::LangSandbox()
{
    EXPECT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath(QStringLiteral("prog/lang"));
    programPath_ = dir_.path() + QLatin1String("/prog/ZUNProgrammer");
    WriteFile(programPath_, "#!/bin/true\n");
    CurrentLanguage = QStringLiteral("english");
    CurrentAbbr = QStringLiteral("en");
    CurrentCharset = 1;
}

QString LangSandbox::ProgramFolder() const
{
    return dir_.path() + QLatin1String("/prog/");
}

QString LangSandbox::LangFolder() const
{
    return ProgramFolder() + QLatin1String("lang/");
}

QString LangSandbox::BesideSettingsPath() const
{
    return programPath_ + QLatin1String(".ini");
}

QString LangSandbox::ConfigFolder() const
{
    return dir_.path() + QLatin1String("/config");
}

QString LangSandbox::WriteLanguageFile(const QString& name, const QByteArray& bytes) const
{
    return WriteFile(LangFolder() + name, bytes);
}

QString LangSandbox::WriteFile(const QString& path, const QByteArray& bytes) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
    return path;
}

QByteArray LangSandbox::ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LanguageContext LangSandbox::Context() const
{
    LanguageContext context;
    context.program.programPath = programPath_;
    context.program.userConfigFolder = ConfigFolder();
    const bool* writable = &programFolderWritable;
    context.program.folderWritable = [writable](const QString&) { return *writable; };
    context.chooser = chooser;
    context.errors = errors;
    return context;
}

std::unique_ptr<TELanguage> LangSandbox::MakeLanguage() const
{
    return std::make_unique<TELanguage>(Context());
}

bool BackdateFile(const QString& path, const QDateTime& time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

QByteArray LanguageFileBytes(const char* charset, const QByteArray& body)
{
    const QByteArray fontSection = "[Font]\r\n";
    const QByteArray charsetLine = QByteArray("CharSet=") + charset + "\r\n";
    QByteArray bytes = body;
    const qsizetype font = bytes.indexOf(fontSection);
    if (font >= 0) {
        return bytes.insert(font + fontSection.size(), charsetLine);
    }
    return fontSection + charsetLine + bytes;
}

}  // namespace zun::test
