#include "zun/localisation/program_location.h"

#include "zun/localisation/path_case.h"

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
    location.installedLanguageFolder = QString::fromUtf8(ZUN_INSTALLED_LANG_FOLDER);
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

namespace {

QString LanguageFolderBesideProgram(const ProgramLocation& location)
{
    return ProgramFolderOf(location.programPath) + QLatin1String("lang/");
}

bool IsFolder(const QString& path)
{
    return QFileInfo(ResolvePathIgnoringCase(path)).isDir();
}

// The installation's language folder as an absolute path with a trailing "/"; empty when the
// program has none or it does not exist.
QString ExistingInstalledLanguageFolder(const ProgramLocation& location)
{
    if (location.installedLanguageFolder.isEmpty()) {
        return {};
    }
    const QString folder =
        QDir::cleanPath(ProgramFolderOf(location.programPath) + location.installedLanguageFolder);
    return QFileInfo(folder).isDir() ? folder + QLatin1Char('/') : QString();
}

}  // namespace

bool RunsInstalled(const ProgramLocation& location)
{
    return !IsFolder(LanguageFolderBesideProgram(location))
        && !ExistingInstalledLanguageFolder(location).isEmpty();
}

QString SettingsFilePath(const ProgramLocation& location)
{
    const QString folder = ProgramFolderOf(location.programPath);
    const bool writable = location.folderWritable ? location.folderWritable(folder) : true;
    return ChooseSettingsPath(location.programPath, location.userConfigFolder,
                              writable && !RunsInstalled(location));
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
    const QString beside = LanguageFolderBesideProgram(location);
    if (IsFolder(beside)) {
        return beside;
    }
    const QString installed = ExistingInstalledLanguageFolder(location);
    return installed.isEmpty() ? beside : installed;
}

}  // namespace zun
