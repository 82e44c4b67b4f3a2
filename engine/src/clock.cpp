#include "zun/engine/clock.h"

#include <chrono>
#include <thread>

namespace zun {

std::uint32_t MillisecondsFromNanoseconds(std::uint64_t nanoseconds)
{
    constexpr std::uint64_t kNanosPerMilli = 1000000;
    std::uint64_t millis = nanoseconds / kNanosPerMilli;
    const std::uint64_t rest = nanoseconds % kNanosPerMilli;
    // Nearest millisecond; an exact half goes to the even neighbour.
    if (rest > kNanosPerMilli / 2 || (rest == kNanosPerMilli / 2 && (millis & 1u) != 0)) {
        ++millis;
    }
    return static_cast<std::uint32_t>(millis & 0xFFFFFFFFu);
}

std::uint32_t MonotonicClock::NowMilliseconds() const
{
    // steady_clock is CLOCK_MONOTONIC on Linux and the performance counter on Windows: it never
    // jumps with the wall clock, so an interval cannot end early or late by a clock adjustment.
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceBoot).count();
    return MillisecondsFromNanoseconds(static_cast<std::uint64_t>(nanoseconds));
}

std::uint64_t MonotonicClock::NowNanoseconds() const
{
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceBoot).count());
}

void MonotonicClock::Wait(std::uint64_t nanoseconds) const
{
    std::this_thread::sleep_for(
        std::chrono::nanoseconds(static_cast<std::chrono::nanoseconds::rep>(nanoseconds)));
}

const MonotonicClock& MonotonicClock::Instance()
{
    static const MonotonicClock clock;
    return clock;
}

}  // namespace zun
