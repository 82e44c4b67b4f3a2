#pragma once

#include <cstdint>

namespace zun {

// A source of milliseconds for the engine's interval timers. The count is 32 bits wide and
// wraps; users compare stamps by their absolute difference.
class MillisecondClock {
public:
    virtual ~MillisecondClock() = default;
    virtual std::uint32_t NowMilliseconds() const = 0;
    // The same clock finer, for the bus trace: nanoseconds, not wrapping. By default the
    // milliseconds of the count (which wrap after 49 days).
    virtual std::uint64_t NowNanoseconds() const { return std::uint64_t{NowMilliseconds()} * 1'000'000; }
    // Lets 'nanoseconds' pass without using the processor, for a wait whose end is known
    // beforehand. By default it returns at once: a clock that is not the system's has no time to
    // sleep through.
    virtual void Wait(std::uint64_t nanoseconds) const { static_cast<void>(nanoseconds); }
};

// The system's monotonic clock, rounded to the nearest millisecond (halves to even).
class MonotonicClock final : public MillisecondClock {
public:
    std::uint32_t NowMilliseconds() const override;
    std::uint64_t NowNanoseconds() const override;
    // Sleeps.
    void Wait(std::uint64_t nanoseconds) const override;
    static const MonotonicClock& Instance();
};

// A nanosecond count as milliseconds: to the nearest integer, halves to even, low 32 bits.
std::uint32_t MillisecondsFromNanoseconds(std::uint64_t nanoseconds);

}  // namespace zun
