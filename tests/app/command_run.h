#pragma once

// One zunprog command run in the test, with what it printed on each stream.

#include "commands.h"

#include <sstream>
#include <string>
#include <vector>

namespace zun::test {

struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
};

using Command = int (*)(const std::vector<std::string>&, cli::CommandIo&);

inline CommandRun Call(Command command, const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    cli::CommandIo io{out, err, false};
    CommandRun run;
    run.status = command(args, io);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace zun::test
