#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace zun::app {

// A moment as the local clock shows it, with the local time's offset from UTC at that moment.
struct LocalTime {
    std::tm fields{};  // year, month, day, hour, minute, second as std::tm holds them
    long offsetSeconds = 0;  // east of UTC positive
};

// The system's local time at 'moment' (one implementation per system).
LocalTime LocalTimeOf(std::chrono::system_clock::time_point moment);

// ISO 8601 with the offset: "2026-12-17T21:50:12+01:00" ("+00:00" for UTC).
std::string IsoLocalTime(const LocalTime& time);

// The offset of local time 'local' from UTC time 'utc', both broken down from the same moment.
long OffsetSeconds(const std::tm& local, const std::tm& utc);

}  // namespace zun::app
