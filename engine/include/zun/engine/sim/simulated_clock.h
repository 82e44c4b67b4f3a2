#pragma once

#include "zun/engine/clock.h"

#include <cstdint>

namespace zun::sim {

// Time in a simulation: it moves only when a simulated part says that something took time, so a
// cycle's duration on given hardware can be stated exactly and without sleeping.
class SimulatedClock final : public MillisecondClock {
public:
    std::uint32_t NowMilliseconds() const override { return static_cast<std::uint32_t>(micros_ / 1000u); }
    std::uint64_t NowNanoseconds() const override { return micros_ * 1000u; }
    // A wait moves the time on by its length, rounded up to whole microseconds.
    void Wait(std::uint64_t nanoseconds) const override { micros_ += (nanoseconds + 999u) / 1000u; }
    std::uint64_t Micros() const { return micros_; }
    void Advance(std::uint64_t micros) { micros_ += micros; }
    void SetMicros(std::uint64_t micros) { micros_ = micros; }

private:
    // Moved on by waits, which the engine's timers make through a const clock.
    mutable std::uint64_t micros_ = 0;
};

}  // namespace zun::sim
