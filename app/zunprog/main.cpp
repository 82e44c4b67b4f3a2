// zunprog: the headless companion of ZUN Programmer, for scripts and for trying the tool without
// hardware (the port SIM is a virtual programmer with a 24C16 behind it).
#include "command_line.h"
#include "commands.h"
#include "zun/app/exit_status.h"
#include "zun/archive/archive_error.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Printed whole when help is asked for, when there are no arguments and after an unknown command.
// Some numbers in it repeat values set elsewhere and must be changed along with them: the first 8
// ranges are kRangesListed in the comparison listing, and diff's status 3 is kDifferent in its
// command.
constexpr const char* kUsage =
    "usage: zunprog COMMAND ...\n"
    "\n"
    "  write --port PORT IMAGE        write IMAGE (*.eep) into the remote and verify it;\n"
    "                                 exit status 0 success, 1 port did not open,\n"
    "                                 2 remote did not answer, 3 write or verify failed\n"
    "  read --port PORT OUT           read the whole memory into OUT (a backup)\n"
    "  verify --port PORT IMAGE       compare the whole memory with IMAGE (the rest 0xFF), writing\n"
    "                                 nothing; exit status 0 equal, 3 different, 1 and 2 as write;\n"
    "                                 a difference is listed range by range\n"
    "                                 (write, read and verify print the memory's CRC-32 on success)\n"
    "       --all                     verify, diff: every differing range, not only the first 8\n"
    "       --trace FILE.vcd          write, read, verify: the bus trace (PulseView, sigrok-cli)\n"
    "       --sim-fault FAULT         with the virtual programmer: unpowered, absent, stuck-data,\n"
    "                                 write-protect, protect-page=N or refuse-byte=ADDRESS\n"
    "       --verbose                 with USB: the driver library chosen (the vendor's D2XX\n"
    "                                 library when it loads, otherwise libftdi1)\n"
    "  diff [--all] A.eep B.eep       compare two images or backups as the memory would hold them;\n"
    "                                 exit status 0 equal, 3 different\n"
    "  probe --port PORT              which blocks of a 24C16 answer, writing nothing; exit status\n"
    "                                 0 a 24C16, 3 nothing answers, 4 another memory, 1 and 2 as write\n"
    "  series --port PORT IMAGE [--count N] [--log FILE] [--backup-folder DIR]\n"
    "                                 write IMAGE into remote after remote as each is connected, one\n"
    "                                 line each (a log row and a backup each when asked); Ctrl+C stops\n"
    "                                 once the remote in progress is done; exit status 0 when every\n"
    "                                 remote passed, 3 otherwise, 1 when the port did not open\n"
    "       --sim-chip CHIP           probe, series with the virtual programmer: its memory, 24C02,\n"
    "                                 24C04, 24C08, 24C16 (the default) or 24C32\n"
    "       --sim-remotes N           series with the virtual programmer: N blank remotes, one after\n"
    "                                 another, each taken off after its cycle (simulated time)\n"
    "       --allow-longer-image      write, verify, series: an image longer than the 2048-byte memory,\n"
    "                                 its first 2048 bytes (otherwise refused, exit status 65)\n"
    "  pack FOLDER [PACKAGE] [--recursive]\n"
    "                                 pack the *.eep and *.pdf files of FOLDER into a package\n"
    "  unpack PACKAGE [FOLDER]        unpack a package (into its own folder by default)\n"
    "  list PACKAGE                   list the records of a package\n"
    "\n"
    "PORT: COM1 ... COM4 (the serial ports), USB (the USB programmer), a serial device path,\n"
    "      SIM (a virtual programmer) or SIM:FILE (a virtual programmer keeping its memory in FILE)\n";

}  // namespace

// Picks the command by its first argument, passes it the remaining ones and returns its result as
// the exit status. Help and a missing command are settled before the dispatch, an unknown command
// after it.
int main(int argc, char** argv)
{
    // Comes before any output, because on Windows this call also switches the console to UTF-8,
    // which names in later messages rely on.
    const std::vector<std::string> args = zun::cli::CommandArguments(argc, argv);
    // The struct holds references to the streams, not copies. Whether standard error is a terminal
    // is asked once, here, and handed on to the commands as a flag.
    zun::cli::CommandIo io{std::cout, std::cerr, zun::cli::ErrorIsTerminal()};
    // The test for no arguments comes first, since args[0] must not be read from an empty vector.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        (args.empty() ? std::cerr : std::cout) << kUsage;
        // Help that was asked for goes to standard output with status 0, so it can be piped. A
        // call without arguments is a usage error: the same text goes to standard error with the
        // usage status.
        return args.empty() ? zun::exit_status::kUsage : 0;
    }
    const std::string& command = args[0];
    // There is at least one argument here, so begin() + 1 is at most end(). "zunprog list" gives
    // an empty vector, and RunListCommand itself answers with "missing argument".
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        // Names are compared exactly, so "Write" is an unknown command. Every branch returns,
        // which means that control gets past the try block only when no name matched.
        if (command == "write")
            return zun::cli::RunWriteCommand(rest, io);
        if (command == "read")
            return zun::cli::RunReadCommand(rest, io);
        if (command == "verify")
            return zun::cli::RunVerifyCommand(rest, io);
        if (command == "diff")
            return zun::cli::RunDiffCommand(rest, io);
        if (command == "probe")
            return zun::cli::RunProbeCommand(rest, io);
        if (command == "series")
            return zun::cli::RunSeriesCommand(rest, io);
        if (command == "pack")
            return zun::cli::RunPackCommand(rest, io);
        if (command == "unpack")
            return zun::cli::RunUnpackCommand(rest, io);
        if (command == "list")
            return zun::cli::RunListCommand(rest, io);
    } catch (const std::exception& e) {
        // The last stop for exceptions that a command lets through. Pack, unpack and list turn an
        // ArchiveError from their package work into a status of their own, so from that work only
        // other kinds arrive here, such as a failed allocation.
        std::cerr << "zunprog: " << zun::ShownText(e.what()) << '\n';
        return zun::exit_status::kSoftware;
    }
    // The name is passed through ShownText because it is whatever the user typed and may hold
    // control characters. A new command needs its own branch above as well as an entry in the
    // usage text, or it ends here.
    std::cerr << "zunprog: unknown command \"" << zun::ShownText(command) << "\"\n" << kUsage;
    return zun::exit_status::kUsage;
}
