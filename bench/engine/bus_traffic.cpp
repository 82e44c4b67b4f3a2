#include "bus_traffic.h"

namespace zun::bench {

namespace {

using Event = sim::BusTraceEvent;

// A polling attempt is a transaction of exactly one byte, a device select for writing; no other
// transaction of a cycle has that shape (a page write carries 18 bytes, the verify read 2051).
bool IsPollAttempt(const std::vector<Event>& trace, std::size_t i)
{
    constexpr std::uint8_t kReadBit = 0x01;
    return i + 2 < trace.size() && trace[i].kind == Event::Kind::Start
        && trace[i + 1].kind == Event::Kind::Byte && (trace[i + 1].value & kReadBit) == 0
        && trace[i + 2].kind == Event::Kind::Stop;
}

}  // namespace

BusTraffic SummarizeTraffic(const std::vector<Event>& trace)
{
    BusTraffic traffic;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].kind == Event::Kind::Byte) {
            ++traffic.bytes;
        } else {
            ++traffic.conditions;
        }
        if (IsPollAttempt(trace, i)) {
            ++traffic.pollAttempts;
            if (trace[i + 1].ack != Event::Ack::Eeprom)
                ++traffic.refusedAttempts;
        }
    }
    return traffic;
}

}  // namespace zun::bench
