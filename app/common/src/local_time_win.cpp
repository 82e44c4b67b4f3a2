#include "zun/app/local_time.h"

#include <time.h>

namespace zun::app {

LocalTime LocalTimeOf(std::chrono::system_clock::time_point moment)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    LocalTime time;
    std::tm utc{};
    // The C runtime's thread-safe forms take the result first.
    localtime_s(&time.fields, &seconds);
    gmtime_s(&utc, &seconds);
    time.offsetSeconds = OffsetSeconds(time.fields, utc);
    return time;
}

}  // namespace zun::app
