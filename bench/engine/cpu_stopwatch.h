#pragma once

#include <cstdint>
#include <ctime>

namespace zun::bench {

// Adds up the process's CPU time over the intervals between Start and Stop. std::clock is the
// process CPU clock (microsecond steps on Linux); the benchmark runs on one thread, so it is the
// CPU time of the code between the two calls.
class CpuStopwatch {
public:
    void Start() { started_ = std::clock(); }
    void Stop()
    {
        total_ += std::clock() - started_;
        ++intervals_;
    }
    double MeanMicros() const
    {
        if (intervals_ == 0)
            return 0.0;
        return static_cast<double>(total_) * 1e6 / CLOCKS_PER_SEC / static_cast<double>(intervals_);
    }

private:
    std::clock_t started_ = 0;
    std::clock_t total_ = 0;
    std::uint64_t intervals_ = 0;
};

}  // namespace zun::bench
