#pragma once

// What the recorder libftdi1 shares with the benchmark program, as driver_recording.h does for the
// vendor's driver: the program exports zun_bench_libftdi_recording() (C linkage) and the recorder
// looks it up in the running program by name, so the engine loads the recorder by file name
// exactly as it loads libftdi1.

#include "zun/engine/sim/simulated_clock.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zun::bench {

enum class LibFtdiEntry : std::uint8_t {
    New,
    Free,
    GetErrorString,
    UsbOpenDesc,
    UsbClose,
    SetBitmode,
    SetBaudrate,
    SetLatencyTimer,
    Tciflush,
    Tcoflush,
    ReadChunksize,
    WriteChunksize,
    WriteData,
    ReadData,
    ReadSubmit,
    WriteSubmit,
    TransferDone,
};

// One call of a libftdi1 function: what the caller gave it and what it answered.
struct LibFtdiCall {
    LibFtdiEntry entry = LibFtdiEntry::New;
    // The integer arguments in their order (vendor and product ids, mask and mode, rate, latency,
    // chunk size, the count to read or write).
    int first = 0;
    int second = 0;
    int result = 0;  // the function's result; for calls that hand out an object, 0 when none came
    // The samples a read delivered (ReadData; TransferDone of a read), an error string.
    std::vector<std::uint8_t> bytes;
    std::uint64_t micros = 0;  // simulated time the call took
};

struct LibFtdiRecording {
    enum class Mode : std::uint8_t {
        PassOn,  // every call goes to the fake libftdi1
        Record,  // every call goes to the fake and is written down
        PlayBack,  // every call is answered from the calls written down, without the fake
    };
    Mode mode = Mode::PassOn;
    std::vector<LibFtdiCall> calls;
    sim::SimulatedClock* clock = nullptr;  // the box's while recording, the engine's while playing back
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
    bool PlayedFaithfully() const { return !departed && next == calls.size(); }
};

constexpr const char* kLibFtdiRecordingSymbol = "zun_bench_libftdi_recording";

}  // namespace zun::bench

// Defined by the benchmark program; the recorder finds it by name.
extern "C" zun::bench::LibFtdiRecording* zun_bench_libftdi_recording();
