#include "zun/engine/system_series_waiter.h"

#include <chrono>

namespace zun {

void SystemSeriesWaiter::Wait(std::uint32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // wait_for measures on the steady clock: a change of the wall clock neither ends nor stretches it.
    woken_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return wakeRequested_; });
    wakeRequested_ = false;
}

void SystemSeriesWaiter::Wake()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        wakeRequested_ = true;
    }
    woken_.notify_all();
}

}  // namespace zun
