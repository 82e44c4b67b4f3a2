#pragma once

// What the recorder driver library shares with the benchmark program. The program exports
// zun_bench_driver_recording() (C linkage) and the library looks it up in the running program by
// name, as the fake driver finds its environment, so the engine loads the recorder by file name
// exactly as it loads the vendor's driver.

#include "call_recording.h"

#include <cstdint>
#include <vector>

namespace zun::bench {

enum class DriverEntry : std::uint8_t {
    OpenEx,
    Close,
    Read,
    Write,
    SetDivisor,
    Purge,
    SetTimeouts,
    GetQueueStatus,
    SetLatencyTimer,
    SetBitMode,
    SetUsbParameters,
};

// One call of a driver entry point: what the caller gave it and what it answered.
struct DriverCall {
    DriverEntry entry = DriverEntry::Close;
    // The integer arguments in their order: the open flags, the count to read or write, the
    // divisor, the purge mask, the two timeouts, the latency, the bit mask and mode, the two
    // transfer sizes.
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::vector<std::uint8_t> bytes;  // FT_Write: the states written; FT_OpenEx: the description
    std::uint32_t status = 0;
    std::uint32_t count = 0;  // bytes written, in the receive queue, or read
    std::vector<std::uint8_t> samples;  // FT_Read: the bytes delivered
    std::uint64_t micros = 0;  // simulated time the call took
};

using DriverRecording = CallRecording<DriverCall>;

constexpr const char* kDriverRecordingSymbol = "zun_bench_driver_recording";

}  // namespace zun::bench

// Defined by the benchmark program; the recorder library finds it by name.
extern "C" zun::bench::DriverRecording* zun_bench_driver_recording();
