#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "display_available.h"

namespace zun::batch {

// A leading "--no-window" runs the command line without any window, also where a display is
// available: "zunprogrammer --no-window /z . . out". In any other place it is an ordinary argument.
inline constexpr std::string_view kNoWindowOption = "--no-window";

struct LaunchDecision {
    // True: main calls RunHeadlessBatch and never creates the QApplication.
    bool headless = false;
    // The program's arguments without a leading kNoWindowOption: what the batch line gets.
    std::vector<std::string> args;
};

// Decided by main before anything of Qt exists: headless with kNoWindowOption, or when the first
// argument is a batch switch ("/z", "/d", "/u") and no display is available; otherwise the window.
LaunchDecision DecideLaunch(const std::vector<std::string>& args, const DisplayEnvironment& environment);

// The batch line without any window: the work of "/z", "/d" and "/u" with every message on the
// terminal only (information to out, errors and the archiver's empty-folder message to err).
// "/?" writes the switches' usage to out. Anything else needs the window: a note on err and
// exit_status::kUsage. Returns the process exit status (zun/app/exit_status.h). workingFolder as for
// RunBatch: empty means the process's own.
int RunHeadlessBatch(const std::vector<std::string>& args, const std::string& programFolder,
                     std::ostream& out, std::ostream& err, const std::string& workingFolder = {});

// The terminal's usage text of the switches.
extern const std::string_view kTerminalUsage;

}  // namespace zun::batch
