#pragma once

#include "zun/engine/sim/eeprom_model.h"

#include <cstdint>
#include <vector>

namespace zun::bench {

// What went over the bus in one cycle, as the 24C16 model saw it.
struct BusTraffic {
    std::uint64_t bytes = 0;  // bytes with their acknowledge clock
    std::uint64_t conditions = 0;  // START, repeated START and STOP
    std::uint64_t pollAttempts = 0;  // START, one write select, STOP: one acknowledge-polling try
    std::uint64_t refusedAttempts = 0;  // of those, the ones the chip did not acknowledge (busy)
};

BusTraffic SummarizeTraffic(const std::vector<sim::BusTraceEvent>& trace);

}  // namespace zun::bench
