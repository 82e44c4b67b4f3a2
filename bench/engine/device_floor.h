#pragma once

#include "zun/engine/device_table.h"

#include <cstdint>

namespace zun::bench {

// The least time any host could take for a programming cycle on the chip itself: the traffic the
// cycle cannot do without, at a given bus clock, plus one internal write cycle per page.
//
// The traffic: every page once (START, device select, word address, the page's bytes, STOP) and one
// sequential read of the whole memory (START, select, word address, repeated START, read select,
// every byte, STOP). A byte is 9 clock periods with its acknowledge. A START, repeated START or
// STOP is counted as one clock period: at 400 kHz a START needs 1.2 us of set-up and hold time and
// a STOP 1.9 us with the bus-free time before the next START, each within one 2.5 us period. Acknowledge polling adds nothing here: a host that knew
// the moment the chip finished would start the next page right then. The chip answers nothing
// while it writes, so the write cycles cannot overlap any traffic.
struct DeviceFloor {
    std::uint32_t pages = 0;
    std::uint64_t bytes = 0;
    std::uint64_t conditions = 0;
    std::uint64_t writeCycleMicros = 0;

    std::uint64_t ClockPeriods() const { return 9 * bytes + conditions; }
    double BusMicros(double busHz) const { return static_cast<double>(ClockPeriods()) * 1e6 / busHz; }
    double WriteMicros() const { return static_cast<double>(pages) * static_cast<double>(writeCycleMicros); }
    double TotalMicros(double busHz) const { return WriteMicros() + BusMicros(busHz); }
};

// The fast-mode bus clock the 24C16 accepts at 2.7-5.5 V, and the standard-mode one it accepts at
// any supply voltage.
constexpr double kFastModeHz = 400e3;
constexpr double kStandardModeHz = 100e3;

DeviceFloor FloorOf(const DeviceRow& device, std::uint64_t writeCycleMicros);

}  // namespace zun::bench
