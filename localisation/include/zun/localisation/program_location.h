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
    // Where an installation puts the language files, relative to the program's folder
    // ("../share/zun-programmer/lang"); empty when the program is only ever run from its folder.
    QString installedLanguageFolder;

    // This process: QCoreApplication::applicationFilePath(), the user's configuration
    // folder + "/ZUNProgrammer", the file system's own answer for writability, and the
    // installation's language folder as the build placed it.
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

// True when the program runs installed: no language folder beside it, but the installation's
// one exists. The installation's program folder (/usr/bin) is shared by all users, so its
// settings file goes to the user's folder even for a user who could write there (root).
bool RunsInstalled(const ProgramLocation& location);

// The one settings file of this program: the language entry, the port entry and the
// first-run test all use it. Beside the program while its folder can be written and the
// program does not run installed; otherwise in the user's configuration folder.
QString SettingsFilePath(const ProgramLocation& location);

// Makes sure the settings file's folder exists before a write: the user's configuration
// folder is made on first use (its parent belongs to the user); the program's own folder is
// never created. False when the folder is still missing, and the write will then fail with
// "Unable to write to <path>".
bool PrepareSettingsFolder(const ProgramLocation& location);

// The language folder, with a trailing "/": "<program folder>/lang/" when that folder exists
// (in any letter case), otherwise the installation's language folder when that one exists,
// otherwise "<program folder>/lang/" all the same (the folder a user would create).
QString LanguageFolderOf(const ProgramLocation& location);

}  // namespace zun
