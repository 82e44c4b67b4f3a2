// zunprog probe: which blocks of a 24C16 answer on the remote, without writing to it.
#include "commands.h"
#include "port_error.h"
#include "series_options.h"
#include "zun/app/exit_status.h"
#include "zun/archive/archive_error.h"
#include "zun/engine/memory_probe.h"
#include "zun/engine/memprog.h"

#include <ostream>

namespace zun::cli {

namespace {

// Returned when a memory answers but the verdict is not a 24C16; a probe that failed returns the
// engine's own result instead.
constexpr int kAnotherMemory = 4;

}  // namespace

// The arguments are checked first, then the engine gets its port and, for a virtual port, a
// virtual programmer; one probe's verdict then picks the message, the stream and the exit status.
// Findings about the memory go to io.out, failures to reach it to io.err.
int RunProbeCommand(const std::vector<std::string>& args, CommandIo& io)
{
    SeriesOptions options;
    std::string error;
    if (!ParseSeriesOptions(args, false, options, error)) {
        io.err << "zunprog probe: " << ShownText(error)
               << "\nusage: zunprog probe --port PORT [--sim-chip CHIP] [--sim-fault FAULT]\n";
        return exit_status::kUsage;
    }
    TMemProg engine(nullptr);
    engine.SetPortName(options.port);
    int status = 0;
    const auto virtualBox = AttachVirtualProgrammer(options, engine, io, status);
    // The status must be tested, not the pointer: a null box with status 0 is the normal case of a
    // real port.
    if (status != 0)
        return status;

    const ProbeOutcome outcome = engine.ProbeMemory();
    switch (VerdictOf(outcome)) {
    case ProbeVerdict::PortNotOpened:
        ReportPortError(options.port, outcome.failure.linkError, io.err);
        return outcome.result;
    case ProbeVerdict::BusNotFree:
        io.err << "zunprog: the remote did not answer (the bus did not come free): check the batteries\n"
               << "zunprog: detail: " << ShownText(ProbeText(outcome)) << '\n';
        return outcome.result;
    case ProbeVerdict::LinkFailed:
        io.err << "zunprog: nothing could be heard: " << ShownText(ProbeText(outcome)) << '\n';
        return outcome.result;
    case ProbeVerdict::Nothing:
        io.out << "zunprog: " << ProbeText(outcome) << '\n';
        // A probe that finds nothing ends with a fixed failure status, not with outcome.result.
        return ResultMemoryError;
    case ProbeVerdict::Memory24C16:
        io.out << "zunprog: " << ProbeText(outcome) << '\n';
        return ResultOk;
    case ProbeVerdict::OtherMemory:
        break;
    }
    io.out << "zunprog: " << ProbeText(outcome) << '\n';
    return kAnotherMemory;
}

}  // namespace zun::cli
