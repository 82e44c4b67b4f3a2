#include "zun/localisation/program_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zun {

ProgramLocation ProgramLocation::OfThisProcess()
{
    ProgramLocation location;
    location.programPath = QCoreApplication::applicationFilePath();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!config.isEmpty()) {
        location.userConfigFolder = config + QLatin1String("/ZUNProgrammer");
    }
    location.folderWritable = [](const QString& folder) { return QFileInfo(folder).isWritable(); };
    return location;
}

QString ProgramFolderOf(const QString& programPath)
{
    return QFileInfo(programPath).absolutePath() + QLatin1Char('/');
}

QString SettingsPathBesideProgram(const QString& programPath)
{
    const QFileInfo program(programPath);
    const QString name = program.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file, it does not start an extension.
    const QString base = dot > 0 ? name.left(dot) : name;
    return ProgramFolderOf(programPath) + base + QLatin1String(".ini");
}

QString ChooseSettingsPath(const QString& programPath, const QString& userConfigFolder,
                           bool programFolderWritable)
{
    const QString beside = SettingsPathBesideProgram(programPath);
    if (programFolderWritable || userConfigFolder.isEmpty()) {
        return beside;
    }
    return QDir(userConfigFolder).filePath(QFileInfo(beside).fileName());
}

QString SettingsFilePath(const ProgramLocation& location)
{
    const QString folder = ProgramFolderOf(location.programPath);
    const bool writable = location.folderWritable ? location.folderWritable(folder) : true;
    return ChooseSettingsPath(location.programPath, location.userConfigFolder, writable);
}

bool PrepareSettingsFolder(const ProgramLocation& location)
{
    const QString path = SettingsFilePath(location);
    const QString folder = QFileInfo(path).absolutePath();
    if (path == SettingsPathBesideProgram(location.programPath)) {
        return QFileInfo(folder).isDir();
    }
    return QDir().mkpath(folder);
}

QString LanguageFolderOf(const ProgramLocation& location)
{
    return ProgramFolderOf(location.programPath) + QLatin1String("lang/");
}

}  // namespace zun
