#pragma once

#include "zun/engine/memprog.h"
#include "zun/engine/sim/eeprom_model.h"
#include "zun/engine/sim/simulated_clock.h"

#include <memory>
#include <optional>
#include <string>

namespace zun::cli {

// The port names that select the virtual programmer: "SIM" (a fresh 24C16 full of 0xFF) and
// "SIM:FILE" (the memory kept in FILE between runs, created full of 0xFF).
struct VirtualPort {
    std::string memoryFile;  // empty for "SIM"
};
std::optional<VirtualPort> ParseVirtualPort(const std::string& portName);
// "SIM:" alone names no memory file: a usage error, not a device name.
constexpr const char* kVirtualPortPrefix = "SIM:";

// The faults a virtual programmer can show, for trying the tool's failure messages.
constexpr const char* kVirtualFaults = "unpowered, absent, stuck-data, protect-page=N, refuse-byte=ADDRESS";

// A programmer box on a serial port with a 24C16 behind it, all simulated; it plugs into the
// engine through the same seam as a real serial port.
class VirtualProgrammer {
public:
    // Throws std::runtime_error with a readable text when the memory file cannot be read.
    explicit VirtualProgrammer(VirtualPort port);

    // Applies one of kVirtualFaults; false when the text names none.
    bool SetFault(const std::string& fault);

    void AttachTo(TMemProg& engine);
    // Writes the memory back to its file, which takes its new content in one rename once it is
    // complete (a zun::PendingFile); throws zun::ArchiveError on failure.
    void Save() const;

    // Simulated time the cycle took on a box whose every line call costs 20 us.
    double ElapsedMilliseconds() const { return static_cast<double>(clock_.Micros()) / 1000.0; }

private:
    VirtualPort port_;
    sim::SimulatedClock clock_;
    sim::Eeprom24C16Model model_{clock_};
};

}  // namespace zun::cli
