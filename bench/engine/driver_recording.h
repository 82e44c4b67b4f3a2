#pragma once

// What the recorder driver library shares with the benchmark program. The program exports
// zun_bench_driver_recording() (C linkage) and the library looks it up in the running program by
// name, as the fake driver finds its environment, so the engine loads the recorder by file name
// exactly as it loads the vendor's driver.

#include "zun/engine/sim/simulated_clock.h"

#include <cstddef>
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

struct DriverRecording {
    enum class Mode : std::uint8_t {
        PassOn,  // every call goes to the fake driver
        Record,  // every call goes to the fake driver and is written down
        PlayBack,  // every call is answered from the calls written down, without any driver
    };
    Mode mode = Mode::PassOn;
    std::vector<DriverCall> calls;
    // The simulated clock of the box while recording, of the engine while playing back.
    sim::SimulatedClock* clock = nullptr;
    // Playback: the next call, and whether a call other than the recorded one was made.
    std::size_t next = 0;
    bool departed = false;

    void Record(sim::SimulatedClock& boxClock)
    {
        mode = Mode::Record;
        calls.clear();
        clock = &boxClock;
    }
    void PlayBack(sim::SimulatedClock& engineClock)
    {
        mode = Mode::PlayBack;
        clock = &engineClock;
        next = 0;
        departed = false;
    }
    void PassOn()
    {
        mode = Mode::PassOn;
        clock = nullptr;
    }
    // Every recorded call was played, in its order, and no other.
    bool PlayedFaithfully() const { return !departed && next == calls.size(); }
};

constexpr const char* kDriverRecordingSymbol = "zun_bench_driver_recording";

}  // namespace zun::bench

// Defined by the benchmark program; the recorder library finds it by name.
extern "C" zun::bench::DriverRecording* zun_bench_driver_recording();
