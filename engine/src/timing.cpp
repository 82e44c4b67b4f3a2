#include "zun/engine/timing.h"

#include "zun/engine/clock.h"

namespace zun {

TTiming::TTiming(const MillisecondClock* clock)
    : clock_(clock != nullptr ? clock : &MonotonicClock::Instance())
{
    Start(0);
}

void TTiming::Start(std::uint32_t interval)
{
    interval_ = interval;
    startStamp_ = NowMilliseconds();
}

bool TTiming::Expired() const
{
    return ElapsedMilliseconds() > interval_;
}

std::uint32_t TTiming::ElapsedMilliseconds() const
{
    const std::uint32_t now = NowMilliseconds();
    // The larger minus the smaller: a count that wrapped since the start gives a difference near
    // 2^32, which ends the interval rather than stretching it for 49 days.
    return now >= startStamp_ ? now - startStamp_ : startStamp_ - now;
}

void TTiming::SetClock(const MillisecondClock* clock)
{
    clock_ = clock != nullptr ? clock : &MonotonicClock::Instance();
    // A stamp of the old clock means nothing on the new one.
    startStamp_ = NowMilliseconds();
}

std::uint32_t TTiming::NowMilliseconds() const
{
    return clock_->NowMilliseconds();
}

}  // namespace zun
