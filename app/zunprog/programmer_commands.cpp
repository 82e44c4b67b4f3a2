// zunprog write / read: one programming cycle, or a backup of the whole memory.
#include "commands.h"
#include "exit_codes.h"
#include "terminal_progress.h"
#include "virtual_programmer.h"

#include "zun/engine/memprog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace zun::cli {

namespace {

struct PortAndFile {
    std::string port;
    std::string file;
    std::string simFault;
};

// Accepts "--port PORT FILE", "--port=PORT FILE" and "--sim-fault FAULT" in any order.
bool ParsePortAndFile(const std::vector<std::string>& args, PortAndFile& parsed, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--port") {
            if (i + 1 >= args.size()) {
                error = "--port needs a port name (COM1 ... COM4, USB, a device path, SIM or SIM:FILE)";
                return false;
            }
            parsed.port = args[++i];
        } else if (arg.rfind("--port=", 0) == 0) {
            parsed.port = arg.substr(7);
        } else if (arg == "--sim-fault") {
            if (i + 1 >= args.size()) {
                error = "--sim-fault needs a fault (" + std::string(kVirtualFaults) + ")";
                return false;
            }
            parsed.simFault = args[++i];
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            error = "unknown option " + arg;
            return false;
        } else if (parsed.file.empty()) {
            parsed.file = arg;
        } else {
            error = "unexpected argument " + arg;
            return false;
        }
    }
    if (parsed.port.empty()) error = "the port is missing (--port PORT)";
    else if (!parsed.simFault.empty() && !ParseVirtualPort(parsed.port))
        error = "--sim-fault goes with the virtual programmer (--port SIM or SIM:FILE)";
    else if (parsed.file.empty()) error = "the file name is missing";
    return error.empty();
}

enum class Job { Write, Read };

const char* ResultInWords(std::uint8_t result, Job job) {
    switch (result) {
    case ResultOk:
        return job == Job::Write ? "success: every page written and the whole memory verified"
                                 : "success: the whole memory read";
    case ResultPortError: return "the port did not open";
    case ResultInitError:
        return "the remote did not answer (the bus did not come free): check the batteries";
    default:
        return job == Job::Write
                   ? "writing or verifying the memory failed: check the connections and the batteries"
                   : "reading the memory failed: check the connections and the batteries";
    }
}

// Runs 'work' on an engine wired to the named port and reports its result in words.
template <typename Work>
int RunOnPort(const PortAndFile& parsed, Job job, CommandIo& io, Work work) {
    const std::string& port = parsed.port;
    std::unique_ptr<VirtualProgrammer> virtualBox;
    TerminalProgress progress(io.err, io.errIsTerminal);
    TMemProg engine(&progress);
    engine.SetPortName(port);
    try {
        if (auto virtualPort = ParseVirtualPort(port)) {
            virtualBox = std::make_unique<VirtualProgrammer>(*virtualPort);
            if (!parsed.simFault.empty() && !virtualBox->SetFault(parsed.simFault)) {
                io.err << "zunprog: unknown fault \"" << parsed.simFault << "\" (" << kVirtualFaults
                       << ")\n";
                return kExitUsage;
            }
            virtualBox->AttachTo(engine);
        }
    } catch (const std::exception& e) {
        io.err << "zunprog: " << e.what() << '\n';
        return kExitNoInput;
    }
    const std::uint8_t result = work(engine);
    progress.Finish();
    if (result == ResultPortError) {
        io.err << "zunprog: " << ResultInWords(result, job) << ": " << port;
        if (!engine.LinkError().empty()) io.err << ": " << engine.LinkError();
        io.err << '\n';
        return result;
    }
    if (virtualBox) {
        try {
            virtualBox->Save();
        } catch (const std::exception& e) {
            io.err << "zunprog: " << e.what() << '\n';
            return kExitCannotCreate;
        }
    }
    (result == ResultOk ? io.out : io.err) << "zunprog: " << ResultInWords(result, job) << '\n';
    return result;
}

}  // namespace

int RunWriteCommand(const std::vector<std::string>& args, CommandIo& io) {
    PortAndFile parsed;
    std::string error;
    if (!ParsePortAndFile(args, parsed, error)) {
        io.err << "zunprog write: " << error << "\nusage: zunprog write --port PORT [--sim-fault FAULT] IMAGE\n";
        return kExitUsage;
    }
    std::ifstream in(parsed.file, std::ios::binary);
    if (!in) {
        io.err << "zunprog write: cannot open the image \"" << parsed.file
               << "\": " << std::strerror(errno) << '\n';
        return kExitNoInput;
    }
    std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        io.err << "zunprog write: cannot read the image \"" << parsed.file << "\"\n";
        return kExitNoInput;
    }
    return RunOnPort(parsed, Job::Write, io, [&image](TMemProg& engine) {
        engine.Image() = std::move(image);
        return engine.ProgramMemory();
    });
}

int RunReadCommand(const std::vector<std::string>& args, CommandIo& io) {
    PortAndFile parsed;
    std::string error;
    if (!ParsePortAndFile(args, parsed, error)) {
        io.err << "zunprog read: " << error << "\nusage: zunprog read --port PORT [--sim-fault FAULT] OUT\n";
        return kExitUsage;
    }
    std::vector<std::uint8_t> memory;
    const int status = RunOnPort(parsed, Job::Read, io, [&memory](TMemProg& engine) {
        return engine.ReadMemory(memory);
    });
    if (status != ResultOk) return status;

    // The backup appears under its name only once it is complete.
    const std::string temporary = parsed.file + ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(memory.data()), static_cast<std::streamsize>(memory.size()));
    out.close();
    if (!out || std::rename(temporary.c_str(), parsed.file.c_str()) != 0) {
        io.err << "zunprog read: cannot write \"" << parsed.file << "\": " << std::strerror(errno)
               << '\n';
        std::remove(temporary.c_str());
        return kExitCannotCreate;
    }
    return ResultOk;
}

}  // namespace zun::cli
