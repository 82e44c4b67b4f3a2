#include "program_context.h"

#include "qt_user_interaction.h"
#include "serial_device_list.h"

#include "zun/localisation/program_location.h"

#include <QStandardPaths>

namespace zun::app {

QString ProgramContext::ProgramFolder() const
{
    QString folder = ProgramFolderOf(language.program.programPath);
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) {
        folder.chop(1);
    }
    return folder;
}

QString ProgramContext::SettingsFile() const
{
    return SettingsFilePath(language.program);
}

QString ProgramContext::BackupFolder() const
{
    if (!backupFolder.isEmpty()) {
        return backupFolder;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1String("/backups");
}

ProgramContext ContextOfThisProcess(const QStringList& arguments)
{
    ProgramContext context;
    context.language = LanguageContext::ForThisProgram();
    context.ui = std::make_shared<QtUserInteraction>();
    context.arguments = arguments;
    context.serialDevices = &ReportedSerialDevices;
    return context;
}

}  // namespace zun::app
