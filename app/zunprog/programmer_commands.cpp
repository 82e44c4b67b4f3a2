// zunprog write / read / verify: one programming cycle, a backup of the whole memory, or a
// comparison of the whole memory with an image.
#include "commands.h"
#include "comparison_listing.h"
#include "file_bytes.h"
#include "image_fit.h"
#include "port_error.h"
#include "terminal_progress.h"
#include "virtual_programmer.h"
#include "zun/app/exit_status.h"
#include "zun/app/result_texts.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/pending_file.h"

#include "zun/engine/memory_comparison.h"
#include "zun/engine/memprog.h"
#include "zun/engine/serial_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace zun::cli {

namespace {

struct PortAndFile {
    std::string port;
    std::string file;
    std::string simFault;
    std::string trace;
    bool verbose = false;
    bool allowLongerImage = false;
    bool all = false;  // verify: list every differing range
};

// Accepts "--port PORT FILE", "--port=PORT FILE", "--sim-fault FAULT", "--trace FILE.vcd",
// "--verbose", "--allow-longer-image" and "--all" in any order.
bool ParsePortAndFile(const std::vector<std::string>& args, PortAndFile& parsed, std::string& error)
{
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
        } else if (arg == "--trace") {
            if (i + 1 >= args.size()) {
                error = "--trace needs a file name (the bus trace, FILE.vcd)";
                return false;
            }
            parsed.trace = args[++i];
        } else if (arg.rfind("--trace=", 0) == 0) {
            parsed.trace = arg.substr(8);
        } else if (arg == "--verbose") {
            parsed.verbose = true;
        } else if (arg == "--allow-longer-image") {
            parsed.allowLongerImage = true;
        } else if (arg == "--all") {
            parsed.all = true;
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
    if (parsed.port.empty())
        error = "the port is missing (--port PORT)";
    else if (parsed.port == kVirtualPortPrefix)
        error = "the virtual programmer's memory file is missing (SIM:FILE), or use SIM for an erased one";
    else if (!parsed.simFault.empty() && !ParseVirtualPort(parsed.port))
        error = "--sim-fault goes with the virtual programmer (--port SIM or SIM:FILE)";
    else if (parsed.file.empty())
        error = "the file name is missing";
    return error.empty();
}

enum class Job {
    Write,
    Read,
    Verify
};

const char* ResultInWords(app::CycleResult result, Job job, const FailureDetail& detail)
{
    switch (result) {
    case app::CycleResult::Success:
        if (job == Job::Verify)
            return "success: the whole memory equals the image";
        return job == Job::Write ? "success: every page written and the whole memory verified"
                                 : "success: the whole memory read";
    case app::CycleResult::PortNotOpened:
        return "the port did not open";
    case app::CycleResult::NoAnswer:
        return "the remote did not answer (the bus did not come free): check the batteries";
    case app::CycleResult::WriteFailed:
        break;
    }
    if (job == Job::Verify)
        return "the memory differs from the image, or it could not be read";
    // Acknowledged and kept out: not the contacts.
    if (job == Job::Write && detail.noPageTookHold)
        return "writing the memory failed: it kept its former contents: check the write-protect pin (WP) "
               "and the batteries";
    return job == Job::Write
        ? "writing or verifying the memory failed: check the connections and the batteries"
        : "reading the memory failed: check the connections and the batteries";
}

// The result line: the words, and what of a longer image the memory could not take.
std::string ResultLine(app::CycleResult result, Job job, std::size_t imageSize, const FailureDetail& detail)
{
    std::string words = ResultInWords(result, job, detail);
    const bool longer = imageSize > MemorySize();
    if (longer && job == Job::Verify && result == app::CycleResult::Success)
        words =
            "success: the whole memory equals the image's first " + std::to_string(MemorySize()) + " bytes";
    return words + LongerImageNote(imageSize, job != Job::Verify);
}

// Writes a whole file under its name only once it is complete, the way the archive writes its
// files: under a new temporary name that no link can redirect, and never over a file the user may
// not write. A failure is reported as 'failure', then the file and the system's reason.
bool WriteWholeFile(const std::string& file, const void* bytes, std::size_t size, const char* failure,
                    CommandIo& io)
{
    try {
        PendingFile pending(file);
        pending.Write(bytes, size);
        pending.Commit();
    } catch (const ArchiveError& error) {
        io.err << failure << ". " << ShownText(error.what()) << '\n';
        return false;
    }
    return true;
}

// The cycle's bus trace as a Value Change Dump; an error names the file and the system's reason.
int SaveTrace(const TMemProg& engine, const std::string& file, CommandIo& io)
{
    if (engine.Trace().Empty()) {
        io.err << "zunprog: no bus trace written: nothing went over the bus\n";
        return 0;
    }
    const std::string vcd = engine.Trace().Vcd();
    return WriteWholeFile(file, vcd.data(), vcd.size(), "zunprog: cannot write the bus trace", io)
        ? 0
        : exit_status::kCannotCreate;
}

// What a cycle's result leads to, the bus trace aside: the virtual memory saved, then after a
// success what came of it kept, and the result line with the failure's detail. Returns the exit
// status: the cycle's result, or the status of a save that failed after a successful cycle.
template <typename Keep>
int ReportAndKeep(std::uint8_t result, const std::string& port, Job job, std::size_t imageSize,
                  const TMemProg& engine, const VirtualProgrammer* virtualBox, CommandIo& io, Keep& keep)
{
    const app::CycleResult named = app::CycleResultOf(result);
    if (named == app::CycleResult::PortNotOpened) {
        ReportPortError(port, engine.LinkError(), io.err);
        return result;
    }
    if (virtualBox) {
        try {
            virtualBox->Save();
        } catch (const std::exception& e) {
            io.err << "zunprog: " << ShownText(e.what()) << '\n';
            // A write whose memory was not kept did not happen; a failed cycle keeps its own status.
            if (named == app::CycleResult::Success)
                return exit_status::kCannotCreate;
        }
    }
    if (named == app::CycleResult::Success) {
        const int kept = keep();
        if (kept != 0)
            return kept;
    }
    (named == app::CycleResult::Success ? io.out : io.err)
        << "zunprog: " << ResultLine(named, job, imageSize, engine.Failure()) << '\n';
    if (named != app::CycleResult::Success)
        io.err << "zunprog: detail: " << ShownText(FailureText(engine.Failure())) << '\n';
    return result;
}

// Runs 'work' on an engine wired to the named port; after a result 0, 'keep' saves what came of it
// (0, or the exit status of its failure). The result is reported in words once all is kept.
// imageSize: of the image written or compared (0 for a read).
template <typename Work, typename Keep>
int RunOnPort(const PortAndFile& parsed, Job job, std::size_t imageSize, CommandIo& io, Work work, Keep keep)
{
    const std::string& port = parsed.port;
    std::unique_ptr<VirtualProgrammer> virtualBox;
    TerminalProgress progress(io.err, io.errIsTerminal);
    TMemProg engine(&progress);
    engine.SetTracing(!parsed.trace.empty());  // recording costs the cycle's time: only when asked
    engine.SetPortName(port);
    try {
        if (auto virtualPort = ParseVirtualPort(port)) {
            virtualBox = std::make_unique<VirtualProgrammer>(*virtualPort);
            if (!parsed.simFault.empty() && !virtualBox->SetFault(parsed.simFault)) {
                io.err << "zunprog: unknown fault \"" << ShownText(parsed.simFault) << "\" ("
                       << kVirtualFaults << ")\n";
                return exit_status::kUsage;
            }
            virtualBox->AttachTo(engine);
        }
    } catch (const std::exception& e) {
        io.err << "zunprog: " << ShownText(e.what()) << '\n';
        return exit_status::kNoInput;
    }
    const std::uint8_t result = work(engine);
    progress.Finish();
    // The USB link chooses its driver library at each opening: the vendor's when it loads,
    // otherwise libftdi1.
    if (parsed.verbose && port == "USB") {
        const std::string& driver = engine.UsbDriverName();
        io.err << "zunprog: USB driver: " << (driver.empty() ? "none loaded" : ShownText(driver)) << '\n';
    }
    const int status = ReportAndKeep(result, port, job, imageSize, engine, virtualBox.get(), io, keep);
    // The trace comes last: what the user asked for is saved and reported whether or not it can be.
    if (!parsed.trace.empty()) {
        const int traced = SaveTrace(engine, parsed.trace, io);
        if (traced != 0 && status == 0)
            return traced;
    }
    return status;
}

// The backup appears under its name only once it is complete.
int SaveBackup(const std::vector<std::uint8_t>& memory, const std::string& file, CommandIo& io)
{
    return WriteWholeFile(file, memory.data(), memory.size(), "zunprog read: cannot write the backup", io)
        ? 0
        : exit_status::kCannotCreate;
}

// The arguments of a command that takes an image (write, verify) and the image's bytes; 0, or the
// exit status after the error has been reported.
int ParseAndReadImage(const std::vector<std::string>& args, const char* command, PortAndFile& parsed,
                      std::vector<std::uint8_t>& image, CommandIo& io)
{
    std::string error;
    if (!ParsePortAndFile(args, parsed, error)) {
        io.err << "zunprog " << command << ": " << ShownText(error) << "\nusage: zunprog " << command
               << " --port PORT [--sim-fault FAULT] [--trace FILE.vcd] [--verbose] [--allow-longer-image] "
                  "IMAGE\n";
        return exit_status::kUsage;
    }
    const int readError = ReadFileBytes(parsed.file, image);
    if (readError != 0) {
        io.err << "zunprog " << command << ": " << (readError == ENOENT ? "cannot open" : "cannot read")
               << " the image \"" << ShownText(parsed.file) << "\": " << std::strerror(readError) << '\n';
        return exit_status::kNoInput;
    }
    return RefuseLongerImage(command, parsed.file, image.size(), parsed.allowLongerImage, io.err);
}

// The memory's CRC-32 after a success, to check a backup or a remote against an image later.
void PrintMemoryCrc(std::uint32_t crc, CommandIo& io)
{
    io.out << "zunprog: CRC-32 of the memory: " << CrcText(crc) << '\n';
}

}  // namespace

int RunWriteCommand(const std::vector<std::string>& args, CommandIo& io)
{
    PortAndFile parsed;
    std::vector<std::uint8_t> image;
    if (const int failed = ParseAndReadImage(args, "write", parsed, image, io); failed != 0)
        return failed;
    const std::size_t imageSize = image.size();
    // A success proves that the memory holds exactly these bytes.
    const std::uint32_t written = Crc32(WrittenMemory(image));
    const int status = RunOnPort(
        parsed, Job::Write, imageSize, io,
        [&image](TMemProg& engine) {
            engine.Image() = std::move(image);
            return engine.ProgramMemory();
        },
        [] { return 0; });
    if (status == 0)
        PrintMemoryCrc(written, io);
    return status;
}

int RunReadCommand(const std::vector<std::string>& args, CommandIo& io)
{
    PortAndFile parsed;
    std::string error;
    if (ParsePortAndFile(args, parsed, error) && parsed.allowLongerImage)
        error = "--allow-longer-image goes with write and verify";
    if (!error.empty()) {
        io.err
            << "zunprog read: " << ShownText(error)
            << "\nusage: zunprog read --port PORT [--sim-fault FAULT] [--trace FILE.vcd] [--verbose] OUT\n";
        return exit_status::kUsage;
    }
    std::vector<std::uint8_t> memory;
    const int status = RunOnPort(
        parsed, Job::Read, 0, io, [&memory](TMemProg& engine) { return engine.ReadMemory(memory); },
        [&memory, &parsed, &io] { return SaveBackup(memory, parsed.file, io); });
    if (status == 0)
        PrintMemoryCrc(Crc32(memory), io);
    return status;
}

int RunVerifyCommand(const std::vector<std::string>& args, CommandIo& io)
{
    PortAndFile parsed;
    std::vector<std::uint8_t> image;
    if (const int failed = ParseAndReadImage(args, "verify", parsed, image, io); failed != 0)
        return failed;
    const std::size_t imageSize = image.size();
    std::vector<std::uint8_t> memory;
    const int status = RunOnPort(
        parsed, Job::Verify, imageSize, io,
        [&image, &memory](TMemProg& engine) {
            engine.Image() = image;
            return engine.VerifyMemory(memory);
        },
        [] { return 0; });
    if (memory.empty() || (status != 0 && status != ResultMemoryError))
        return status;
    const MemoryComparison comparison = CompareMemory(image, memory);
    if (status == 0) {
        PrintMemoryCrc(comparison.memoryCrc, io);
        return status;
    }
    // The memory was read whole and differs: where, and what each side holds there.
    PrintImageLine("image", parsed.file, image.size(), comparison.ImageSignature(), comparison.imageCrc,
                   io.out);
    PrintDifferences(comparison, {"image", "memory", "written", "read"}, parsed.all, io.out);
    return status;
}

}  // namespace zun::cli
