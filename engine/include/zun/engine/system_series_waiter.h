#pragma once

#include "zun/engine/series_run.h"

#include <condition_variable>
#include <mutex>

namespace zun {

// Waits on the system's steady clock; Wake, from any thread, ends the wait at once. A wake that
// comes between two waits ends the next one, so a Stop is never missed.
class SystemSeriesWaiter final : public SeriesWaiter {
public:
    void Wait(std::uint32_t milliseconds) override;
    void Wake() override;

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool wakeRequested_ = false;
};

}  // namespace zun
