#pragma once

#include "zun/engine/sim/bus_endpoint.h"
#include "zun/engine/sim/eeprom_model.h"
#include "zun/engine/sim/simulated_clock.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace zun::sim {

// The programmer box's clip, onto which remotes are put and from which they are taken off over
// simulated time. A remote on the clip is on the bus; with none, nothing answers and both lines
// follow the box (its pull-ups hold them high where the box releases them).
class RemoteClip final : public BusEndpoint {
public:
    static constexpr std::uint64_t kForever = std::numeric_limits<std::uint64_t>::max();
    static constexpr std::uint64_t kNeverCut = std::numeric_limits<std::uint64_t>::max();

    explicit RemoteClip(SimulatedClock& clock) : clock_(clock) {}

    // 'remote' is on the clip from 'fromMicros' until 'untilMicros' (kForever: until taken off).
    // Visits are put in the order of their times and do not overlap; the remote is not owned. With
    // 'cutAfterPages', its contact is lost once it has taken that many pages during the visit: a
    // remote that slips off the clip while it is written.
    void Put(SerialEepromModel& remote, std::uint64_t fromMicros, std::uint64_t untilMicros = kForever,
             std::uint64_t cutAfterPages = kNeverCut);
    // The last visit put ends at 'atMicros' when it would have ended later (at its start, when
    // that is later still).
    void TakeOffAt(std::uint64_t atMicros);

    // The remote on the clip now; null when none.
    SerialEepromModel* OnClip();
    // Every visit has ended by now.
    bool Empty() const;

    // After this many operations the box's own cable is cut: every further operation fails.
    void SetDisconnectAfter(std::uint64_t operations) { disconnectAfter_ = operations; }
    bool Disconnected() const { return operations_ >= disconnectAfter_; }
    std::uint64_t Operations() const { return operations_; }

    BusLevels Drive(int hostScl, int hostSda) override;
    BusLevels Sense() override;
    bool ConsumeOperation() override;
    void AdvanceMicros(std::uint64_t micros) override { clock_.Advance(micros); }

private:
    struct Visit {
        SerialEepromModel* remote;
        std::uint64_t from;
        std::uint64_t until;
        std::uint64_t cutAfterPages;
        std::uint64_t pagesAtStart = 0;
    };

    // The visit running now, attaching its remote to the bus when it has just begun.
    Visit* Current();

    SimulatedClock& clock_;
    std::vector<Visit> visits_;
    std::size_t next_ = 0;  // visits before it have ended
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::size_t attached_ = kNone;  // the visit whose remote is on the bus
    int hostScl_ = 1;
    int hostSda_ = 1;
    std::uint64_t operations_ = 0;
    std::uint64_t disconnectAfter_ = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace zun::sim
