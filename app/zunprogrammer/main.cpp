// The program block: the application, its four windows in their order, the message loop.
#include "main_form.h"
#include "program_context.h"
#include "program_windows.h"
#include "window_fonts.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZUNProgrammer"));
    zun::app::InstallWindowFonts();

    zun::app::ProgramContext context =
        zun::app::ContextOfThisProcess(QApplication::arguments().mid(1));
    zun::app::ProgramWindows windows(context);
    zun::app::TMainForm& mainForm = windows.CreateWindows();
    if (mainForm.CloseRequested()) {
        return 0;  // a batch switch did its work while the window was hidden
    }
    mainForm.show();
    return QApplication::exec();
}
