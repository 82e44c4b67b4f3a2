#include "zun/app/local_time.h"

#include <time.h>

namespace zun::app {

LocalTime LocalTimeOf(std::chrono::system_clock::time_point moment)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    LocalTime time;
    std::tm utc{};
    // The reentrant forms: a window's worker thread may ask while another thread does.
    localtime_r(&seconds, &time.fields);
    gmtime_r(&seconds, &utc);
    time.offsetSeconds = OffsetSeconds(time.fields, utc);
    return time;
}

}  // namespace zun::app
