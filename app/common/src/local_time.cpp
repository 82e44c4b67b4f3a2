#include "zun/app/local_time.h"

#include <cstdio>
#include <cstdlib>

namespace zun::app {

std::string IsoLocalTime(const LocalTime& time)
{
    const std::tm& t = time.fields;
    // No offset reaches a day; a larger one is no offset of this world.
    const long offsetMinutes = std::labs(time.offsetSeconds) / 60 % (24 * 60);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, time.offsetSeconds < 0 ? '-' : '+',
                  offsetMinutes / 60, offsetMinutes % 60);
    return text;
}

// The two broken-down times differ by less than a day, so the day of the year tells which is
// ahead even across the year's end.
long OffsetSeconds(const std::tm& local, const std::tm& utc)
{
    long days = 0;
    if (local.tm_year != utc.tm_year)
        days = local.tm_year > utc.tm_year ? 1 : -1;
    else
        days = local.tm_yday - utc.tm_yday;
    return ((days * 24 + (local.tm_hour - utc.tm_hour)) * 60 + (local.tm_min - utc.tm_min)) * 60
        + (local.tm_sec - utc.tm_sec);
}

}  // namespace zun::app
