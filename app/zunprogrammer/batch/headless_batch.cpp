#include "headless_batch.h"

#include <ostream>

#include "batch_command_line.h"
#include "batch_run.h"
#include "terminal_messages.h"
#include "zun/app/exit_status.h"

namespace zun::batch {

const std::string_view kTerminalUsage =
    "usage: ZUNProgrammer [--no-window] /z|/d [SOURCE|. [PACKAGE|. [DESTINATION]]]\n"
    "       ZUNProgrammer [--no-window] /u PACKAGE [DESTINATION]\n"
    "       ZUNProgrammer /i      the window with the compression tab\n"
    "       ZUNProgrammer /?      the help window, then the window\n"
    "\n"
    "  /z  pack the *.eep and *.pdf files of SOURCE (\".\" or missing: the program's folder) into\n"
    "      PACKAGE (\".\" or missing: named after the first image, placed in DESTINATION,\n"
    "      by default SOURCE)\n"
    "  /d  as /z, with all subfolders of SOURCE\n"
    "  /u  unpack PACKAGE (looked for in the program's folder first) into DESTINATION\n"
    "      (by default the program's folder)\n"
    "  --no-window  work without any window, messages on the terminal only\n"
    "\n"
    "Exit status: 0 done, 64 bad arguments, 65 damaged package, 66 missing input,\n"
    "73 cannot create the output.\n";

LaunchDecision DecideLaunch(const std::vector<std::string>& args, const DisplayEnvironment& environment)
{
    LaunchDecision decision;
    if (!args.empty() && args.front() == kNoWindowOption) {
        decision.headless = true;
        decision.args.assign(args.begin() + 1, args.end());
        return decision;
    }
    decision.args = args;
    const BatchSwitch kind = ParseBatchCommandLine(args, {}).kind;
    decision.headless = IsBatchWork(kind) && !DisplayAvailable(environment);
    return decision;
}

int RunHeadlessBatch(const std::vector<std::string>& args, const std::string& programFolder,
                     std::ostream& out, std::ostream& err, const std::string& workingFolder)
{
    const BatchRequest request = ParseBatchCommandLine(args, programFolder);
    if (request.kind == BatchSwitch::Help) {
        out << kTerminalUsage;
        return exit_status::kSuccess;
    }
    if (!IsBatchWork(request.kind)) {
        err << "ZUNProgrammer: without a window only /z, /d and /u can run\n" << kTerminalUsage;
        return exit_status::kUsage;
    }
    BatchView nothingShown;
    files::ArchiveView noProgress;
    return RunBatch(request, {nothingShown, noProgress, TerminalRequests(out, err)}, workingFolder)
        .exitStatus;
}

}  // namespace zun::batch
