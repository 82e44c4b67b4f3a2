#pragma once

#include "zun/engine/sim/eeprom_model.h"
#include "zun/engine/sim/remote_clip.h"
#include "zun/engine/sim/simulated_clock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zun::sim {

// A technician at the bench, on simulated time: puts the remotes on the clip one after another,
// takes each off a moment after its cycle has ended, and puts the next on a moment later. A remote
// that nothing is done with is taken off after a longest visit, so a series always comes to an end.
class RemoteBench {
public:
    struct Timing {
        std::uint64_t putOnMicros = 1'000'000;  // from an empty clip to the next remote on it
        std::uint64_t takeOffMicros = 1'000'000;  // from the end of a cycle to the remote taken off
        std::uint64_t longestVisitMicros = 60'000'000;
    };

    RemoteBench(SimulatedClock& clock, RemoteClip& clip, Timing timing);
    RemoteBench(SimulatedClock& clock, RemoteClip& clip) : RemoteBench(clock, clip, Timing{}) {}

    // A blank remote of the given chip, last in the queue; configure it (faults, memory) before its
    // turn comes. With 'cutAfterPages', it slips off the clip once it has taken that many pages.
    SerialEepromModel& Add(EepromChip chip = EepromChip::C24C16,
                           std::uint64_t cutAfterPages = RemoteClip::kNeverCut);
    const std::vector<std::unique_ptr<SerialEepromModel>>& Remotes() const { return remotes_; }

    // Puts the next remote on the clip when the clip has been empty since the last was taken off;
    // called as time passes (between the probes of a series).
    void Tick();
    // The cycle on the remote on the clip has ended: it is taken off a moment later.
    void CycleEnded();
    // Every remote has been on the clip and taken off again.
    bool Done() const;

private:
    SimulatedClock& clock_;
    RemoteClip& clip_;
    Timing timing_;
    std::vector<std::unique_ptr<SerialEepromModel>> remotes_;
    std::vector<std::uint64_t> cutsAfterPages_;
    std::size_t nextRemote_ = 0;
};

}  // namespace zun::sim
