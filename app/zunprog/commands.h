#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zun::cli {

// Where a command writes; errIsTerminal tells whether a progress bar may be drawn on err.
struct CommandIo {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;
};

// Each command gets the arguments after its own name and returns the process exit status.
int RunWriteCommand(const std::vector<std::string>& args, CommandIo& io);
int RunReadCommand(const std::vector<std::string>& args, CommandIo& io);
int RunVerifyCommand(const std::vector<std::string>& args, CommandIo& io);
int RunDiffCommand(const std::vector<std::string>& args, CommandIo& io);
int RunProbeCommand(const std::vector<std::string>& args, CommandIo& io);
int RunSeriesCommand(const std::vector<std::string>& args, CommandIo& io);
int RunPackCommand(const std::vector<std::string>& args, CommandIo& io);
int RunUnpackCommand(const std::vector<std::string>& args, CommandIo& io);
int RunListCommand(const std::vector<std::string>& args, CommandIo& io);

}  // namespace zun::cli
