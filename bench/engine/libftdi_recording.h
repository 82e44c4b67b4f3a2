#pragma once

// What the recorder libftdi1 shares with the benchmark program, as driver_recording.h does for the
// vendor's driver: the program exports zun_bench_libftdi_recording() (C linkage) and the recorder
// looks it up in the running program by name, so the engine loads the recorder by file name
// exactly as it loads libftdi1.

#include "call_recording.h"

#include <cstdint>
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
    int status = 0;  // the function's result; for calls that hand out an object, 0 when none came
    // The samples a read delivered (ReadData; TransferDone of a read), an error string.
    std::vector<std::uint8_t> bytes;
    std::uint64_t micros = 0;  // simulated time the call took
};

using LibFtdiRecording = CallRecording<LibFtdiCall>;

constexpr const char* kLibFtdiRecordingSymbol = "zun_bench_libftdi_recording";

}  // namespace zun::bench

// Defined by the benchmark program; the recorder finds it by name.
extern "C" zun::bench::LibFtdiRecording* zun_bench_libftdi_recording();
