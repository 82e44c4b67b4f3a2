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
    std::uint64_t Micros() const { return micros_; }
    void Advance(std::uint64_t micros) { micros_ += micros; }
    void SetMicros(std::uint64_t micros) { micros_ = micros; }

private:
    std::uint64_t micros_ = 0;
};

}  // namespace zun::sim
