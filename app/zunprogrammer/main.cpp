// The program block: the application, its four windows in their order, the message loop.
// A batch switch with no display to open a window on runs without any window.
#include "dialogs/window_fonts.h"
#include "headless_batch.h"
#include "main_form.h"
#include "program_context.h"
#include "program_windows.h"
#include "zun/app/exit_status.h"

#include <QApplication>
#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

namespace {

int RunWithoutWindow(int argc, char* argv[], const std::vector<std::string>& arguments)
{
    const QCoreApplication application(argc, argv);
    return zun::batch::RunHeadlessBatch(arguments, QCoreApplication::applicationDirPath().toStdString(),
                                        std::cout, std::cerr);
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> given(argv + (argc > 0 ? 1 : 0), argv + argc);
    const zun::batch::DisplayEnvironment environment = zun::batch::ReadDisplayEnvironment();
    const zun::batch::LaunchDecision launch = zun::batch::DecideLaunch(given, environment);
    if (launch.headless) {
        return RunWithoutWindow(argc, argv, launch.args);
    }
    if (!zun::batch::DisplayAvailable(environment)) {
        std::cerr << "ZUNProgrammer: there is no display to show the window on (DISPLAY and WAYLAND_DISPLAY "
                     "are not set).\nWithout a window only the switches /z, /d and /u can run.\n";
        return zun::exit_status::kUnavailable;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZUNProgrammer"));
    zun::app::InstallWindowFonts();

    QStringList arguments;
    for (const std::string& argument : launch.args) {
        arguments.append(QString::fromLocal8Bit(argument.c_str()));
    }
    zun::app::ProgramContext context = zun::app::ContextOfThisProcess(arguments);
    zun::app::ProgramWindows windows(context);
    zun::app::TMainForm& mainForm = windows.CreateWindows();
    if (mainForm.CloseRequested()) {
        return mainForm.BatchExitStatus();  // the batch work is done; the window never shows
    }
    mainForm.show();
    const int status = QApplication::exec();
    // A batch switch whose work failed left the window open; its status still tells the script.
    return mainForm.BatchExitStatus() != 0 ? mainForm.BatchExitStatus() : status;
}
