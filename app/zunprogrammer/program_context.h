#pragma once

#include "port_choice.h"
#include "user_interaction.h"

#include "zun/localisation/language_context.h"

#include <QPixmap>
#include <QStringList>

#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace zun {
class TMemProg;
}

namespace zun::app {

// What the program's windows need from around them. The program fills it from its own
// process; tests fill it with a program folder of their own, their own boxes and choosers,
// and a virtual programmer box behind the engine.
struct ProgramContext {
    LanguageContext language;  // program location, language chooser, fault box
    std::shared_ptr<UserInteraction> ui;
    QStringList arguments;  // the command line after the program's name
    // Called once on the main window's engine right after its creation (tests attach a virtual
    // programmer box here); empty for the real ports.
    std::function<void(TMemProg&)> prepareEngine;
    // The serial devices the system reports now (the port box offers them after its five items).
    std::function<std::vector<SerialDevice>()> serialDevices;
    // Draws remote picture `index` for a screen of that pixel ratio; empty: the compiled-in artwork.
    std::function<QPixmap(int index, qreal devicePixelRatio)> remotePicture;
    // Where the batch switches' messages go besides their boxes, for scripts and terminals.
    std::ostream* terminalOut = &std::cout;
    std::ostream* terminalErr = &std::cerr;
    // Where the copies of the remote's memory taken before updates go; empty: the user's data
    // folder's "backups".
    QString backupFolder;

    QString ProgramFolder() const;  // without a trailing separator
    QString SettingsFile() const;
    QString BackupFolder() const;
};

// This process: the program's own location, Qt's boxes and choosers, the real ports.
ProgramContext ContextOfThisProcess(const QStringList& arguments);

}  // namespace zun::app
