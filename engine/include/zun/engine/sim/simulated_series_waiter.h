#pragma once

#include "zun/engine/series_run.h"
#include "zun/engine/sim/simulated_clock.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace zun::sim {

// A series waiting on simulated time: the clock moves on by the whole wait at once, and then
// whatever goes on meanwhile (a technician at the bench) has its turn. A series on it runs as fast
// as the machine can simulate it.
class SimulatedSeriesWaiter final : public SeriesWaiter {
public:
    explicit SimulatedSeriesWaiter(SimulatedClock& clock, std::function<void()> meanwhile = {})
        : clock_(clock), meanwhile_(std::move(meanwhile))
    {}

    void Wait(std::uint32_t milliseconds) override
    {
        clock_.Advance(std::uint64_t{milliseconds} * 1000);
        if (meanwhile_)
            meanwhile_();
    }
    // Nothing to end: a simulated wait is over before anyone could ask.
    void Wake() override {}

private:
    SimulatedClock& clock_;
    std::function<void()> meanwhile_;
};

}  // namespace zun::sim
