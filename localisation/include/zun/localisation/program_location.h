#pragma once

#include <QString>

#include <functional>

namespace zun {

// Where the program lies and where its settings may go. Tests give a program path of their
// own and decide which folders count as writable.
struct ProgramLocation {
    QString programPath;  // full path of the program file
    // Used for the settings file when the program's folder cannot be written
    // (a read-only medium or a system-wide installation).
    QString userConfigFolder;
    std::function<bool(const QString& folder)> folderWritable;

    // This process: QCoreApplication::applicationFilePath(), the user's configuration
    // folder + "/ZUNProgrammer", and the file system's own answer for writability.
    static ProgramLocation OfThisProcess();
};

// The program's folder with a trailing "/".
QString ProgramFolderOf(const QString& programPath);

// The program's path with its extension changed to ".ini"; a name without an extension
// gets ".ini" appended ("zunprog" -> "zunprog.ini", "ZUNProgrammer.exe" -> "ZUNProgrammer.ini").
QString SettingsPathBesideProgram(const QString& programPath);

// The settings file rule: beside the program while its folder can be written, otherwise the
// same file name in the user's configuration folder (beside the program when there is none).
QString ChooseSettingsPath(const QString& programPath, const QString& userConfigFolder,
                           bool programFolderWritable);

// The one settings file of this program: the language entry, the port entry and the
// first-run test all use it.
QString SettingsFilePath(const ProgramLocation& location);

// Makes sure the settings file's folder exists before a write: the user's configuration
// folder is made on first use (its parent belongs to the user); the program's own folder is
// never created. False when the folder is still missing, and the write will then fail with
// "Unable to write to <path>".
bool PrepareSettingsFolder(const ProgramLocation& location);

// "<program folder>/lang/"
QString LanguageFolderOf(const ProgramLocation& location);

}  // namespace zun
