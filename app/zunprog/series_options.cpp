/*
 * Turns the arguments of the series and probe commands into a SeriesOptions and builds the virtual
 * programmer they ask for. Parsing reads the options from left to right, then checks them against
 * each other, and the first error ends it. Attaching must follow a successful parse, because it
 * relies on the chip name having been checked there.
 */
#include "series_options.h"

#include "zun/app/exit_status.h"
#include "zun/archive/archive_error.h"

#include <exception>
#include <ostream>

namespace zun::cli {

namespace {

// A whole number from 1 up, or nothing.
bool PositiveNumber(const std::string& text, std::uint32_t& value)
{
    // Nine digits at most, so the largest value, 999999999, fits in 32 bits and the loop below
    // cannot overflow.
    if (text.empty() || text.size() > 9)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value > 0;
}

// Refers to the caller's loop index and error, so that Take can step over a value it consumed and
// report a missing one.
struct OptionReader {
    const std::vector<std::string>& args;
    std::size_t& i;
    std::string& error;

    // The value of "--name VALUE" or "--name=VALUE" when args[i] is that option.
    bool Take(const std::string& name, const char* what, std::string& value) const
    {
        const std::string& arg = args[i];
        // The "=" is part of the match, so --port=SIM yields SIM while --portable does not match.
        if (arg.compare(0, name.size() + 1, name + "=") == 0) {
            value = arg.substr(name.size() + 1);
            return true;
        }
        if (arg != name)
            return false;
        if (i + 1 >= args.size()) {
            error = name + " needs " + what;
            // True although no value was stored: the option was recognised, and the filled error
            // ends the caller's loop.
            return true;
        }
        value = args[++i];
        return true;
    }
};

}  // namespace

bool ParseSeriesOptions(const std::vector<std::string>& args, bool series, SeriesOptions& options,
                        std::string& error)
{
    std::string count;
    std::string remotes;
    for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
        const OptionReader option{args, i, error};
        const std::string& arg = args[i];
        if (option.Take("--port", "a port name (COM1 ... COM4, USB, a device path, SIM or SIM:FILE)",
                        options.port)
            || option.Take("--sim-chip", "a memory (24C02, 24C04, 24C08, 24C16 or 24C32)", options.simChip)
            || option.Take("--sim-fault", "a fault", options.simFault))
            continue;
        // For a probe these are not tried, so --count falls through to the unknown option error
        // below.
        if (series
            && (option.Take("--count", "a number of remotes", count)
                || option.Take("--log", "a file name", options.log)
                || option.Take("--backup-folder", "a folder", options.backupFolder)
                || option.Take("--sim-remotes", "a number of remotes", remotes)))
            continue;
        if (series && arg == "--allow-longer-image")
            options.allowLongerImage = true;
        else if (!arg.empty() && arg[0] == '-' && arg != "-")
            error = "unknown option " + arg;
        else if (series && options.image.empty())
            options.image = arg;
        else
            error = "unexpected argument " + arg;
    }
    const bool virtualPort = ParseVirtualPort(options.port).has_value();
    if (!error.empty())
        return false;
    // The first check that fails gives the message. PositiveNumber both tests and stores: --count
    // 5 sets options.count to 5 and the chain goes on, while without --count it is not called and
    // options.count keeps the value it came with.
    if (options.port.empty())
        error = "the port is missing (--port PORT)";
    else if (options.port == kVirtualPortPrefix)
        error = "the virtual programmer's memory file is missing (SIM:FILE), or use SIM for an erased one";
    else if (!virtualPort && (!options.simChip.empty() || !options.simFault.empty() || !remotes.empty()))
        error = "--sim-chip, --sim-fault and --sim-remotes go with the virtual programmer (--port SIM)";
    else if (!options.simChip.empty() && !ParseVirtualChip(options.simChip))
        error = "unknown memory \"" + options.simChip + "\" (" + kVirtualChips + ")";
    else if (!count.empty() && !PositiveNumber(count, options.count))
        error = "--count needs a number of remotes from 1 up";
    else if (!remotes.empty() && !PositiveNumber(remotes, options.simRemotes))
        error = "--sim-remotes needs a number of remotes from 1 up";
    else if (series && virtualPort && options.port != "SIM")
        error = "a series on the virtual programmer takes blank remotes: --port SIM";
    else if (series && options.image.empty())
        error = "the image is missing";
    return error.empty();
}

// Returns null with status 0 for a real port, null with an exit status once an error has been
// reported, and otherwise the attached box, which the caller owns.
std::unique_ptr<VirtualProgrammer> AttachVirtualProgrammer(const SeriesOptions& options, TMemProg& engine,
                                                           CommandIo& io, int& status)
{
    status = 0;
    const std::optional<VirtualPort> port = ParseVirtualPort(options.port);
    if (!port)
        return nullptr;
    // The dereference needs a chip name that ParseSeriesOptions has accepted; no name means a
    // 24C16.
    const sim::EepromChip chip =
        options.simChip.empty() ? sim::EepromChip::C24C16 : *ParseVirtualChip(options.simChip);
    std::unique_ptr<VirtualProgrammer> box;
    try {
        box = std::make_unique<VirtualProgrammer>(*port, chip);
    } catch (const std::exception& e) {
        io.err << "zunprog: " << ShownText(e.what()) << '\n';
        status = exit_status::kNoInput;
        return nullptr;
    }
    // Fault names are checked only here, as the parser takes any text; the engine is not attached
    // yet, so a refusal leaves it untouched.
    if (!options.simFault.empty() && !box->SetFault(options.simFault)) {
        io.err << "zunprog: unknown fault \"" << ShownText(options.simFault) << "\" (" << kVirtualFaults
               << ")\n";
        status = exit_status::kUsage;
        return nullptr;
    }
    box->AttachTo(engine);
    return box;
}

}  // namespace zun::cli
