#pragma once

#include <string>
#include <vector>

#include "batch_command_line.h"
#include "batch_view.h"
#include "zun/app/exit_status.h"

namespace zun::batch {

struct BatchOutcome {
    // The branch that ran.
    BatchSwitch ran = BatchSwitch::None;
    // For scripts: exit_status::kSuccess, or one of the statuses of zun/app/exit_status.h. Interactive
    // switches always succeed.
    int exitStatus = exit_status::kSuccess;
    // True when the run posted a close request; false means the window goes on as usual (no
    // batch switch, an interactive switch, or an error raised while packing or unpacking).
    bool closeRequested = false;
};

// Runs what the command line asks for against the window's parts (or stand-ins). workingFolder is
// the folder that relative folders and names are taken in; empty means the process's own working
// folder. Names the parts show keep the form they were given in.
BatchOutcome RunBatch(const BatchRequest& request, const BatchParts& parts,
                      const std::string& workingFolder = {});

// ParseBatchCommandLine, then RunBatch: the last step of the main window's start-up.
BatchOutcome RunBatchCommandLine(const std::vector<std::string>& args, const std::string& programFolder,
                                 const BatchParts& parts, const std::string& workingFolder = {});

}  // namespace zun::batch
