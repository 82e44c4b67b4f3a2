#pragma once

#include "zun/engine/memprog.h"
#include "zun/engine/sim/eeprom_model.h"
#include "zun/engine/sim/remote_bench.h"
#include "zun/engine/sim/remote_clip.h"
#include "zun/engine/sim/simulated_clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
constexpr const char* kVirtualFaults =
    "unpowered, absent, stuck-data, write-protect, protect-page=N, refuse-byte=ADDRESS";

// The memories a virtual remote can have: "24C02", "24C04", "24C08", "24C16", "24C32".
constexpr const char* kVirtualChips = "24C02, 24C04, 24C08, 24C16 or 24C32";
std::optional<sim::EepromChip> ParseVirtualChip(const std::string& name);

// A programmer box on a serial port with a remote on its clip (a 24C16 unless told otherwise), all
// simulated; it plugs into the engine through the same seam as a real serial port.
class VirtualProgrammer {
public:
    // Throws std::runtime_error with a readable text when the memory file cannot be read.
    explicit VirtualProgrammer(VirtualPort port, sim::EepromChip chip = sim::EepromChip::C24C16);

    // Applies one of kVirtualFaults to the remote, and to every remote of a bench; false when the
    // text names none.
    bool SetFault(const std::string& fault);
    // In place of the one remote always on the clip: 'count' blank remotes that a technician puts
    // on one after another and takes off after their cycles, on simulated time (see CycleEnded).
    void UseRemotes(std::uint32_t count);

    void AttachTo(TMemProg& engine);
    // Writes the memory back to its file, which takes its new content in one rename once it is
    // complete (a zun::PendingFile); throws zun::ArchiveError on failure.
    void Save() const;

    // Simulated time the cycle took on a box whose every line call costs 20 us.
    double ElapsedMilliseconds() const { return static_cast<double>(clock_.Micros()) / 1000.0; }

    // For a series on simulated time: the clock its waits move on, what the technician does as
    // time passes, the end of a remote's cycle, and whether every remote has been and gone.
    sim::SimulatedClock& Clock() { return clock_; }
    void TimePassed();
    void CycleEnded();
    bool OutOfRemotes() const;

private:
    VirtualPort port_;
    sim::SimulatedClock clock_;
    sim::SerialEepromModel model_;
    sim::RemoteClip clip_{clock_};
    std::unique_ptr<sim::RemoteBench> bench_;
    sim::EepromChip chip_;
    std::vector<std::function<void(sim::SerialEepromModel&)>> faults_;
};

}  // namespace zun::cli
