#pragma once

#include <cstdint>

namespace zun {

class MillisecondClock;

// Measures a short interval in milliseconds: started with an interval, then asked as often as
// its user likes whether more than that interval has passed.
class TTiming {
public:
    // Starts with interval 0; the clock is not owned and defaults to the system's monotonic clock.
    explicit TTiming(const MillisecondClock* clock = nullptr);
    virtual ~TTiming() = default;

    void Start(std::uint32_t interval);
    // True when the absolute difference between now and the start stamp, taken on 32-bit values,
    // is strictly greater than the interval; a wrap of the count between the two reads as expired.
    bool Expired() const;

    // Milliseconds since the start, as Expired measures them.
    std::uint32_t ElapsedMilliseconds() const;

    void SetClock(const MillisecondClock* clock);
    const MillisecondClock& Clock() const { return *clock_; }

private:
    std::uint32_t NowMilliseconds() const;

    const MillisecondClock* clock_;
    std::uint32_t startStamp_ = 0;
    std::uint32_t interval_ = 0;
};

}  // namespace zun
