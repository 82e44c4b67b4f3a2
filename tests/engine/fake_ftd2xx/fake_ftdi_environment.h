#pragma once

// What the fake USB driver libraries (the vendor's driver and libftdi1) share with the test program
// that loads them. The test program exports zun_fake_ftdi_environment() (C linkage) and each
// library looks it up in the running program when it needs it, so the engine loads the fakes by
// file name exactly as it loads the real libraries.

#include "zun/engine/sim/bus_endpoint.h"
#include "zun/engine/sim/simulated_clock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zun::fake_ftdi {

// Driver status codes the fake returns.
enum Status : std::uint32_t {
    kOk = 0,
    kInvalidHandle = 1,
    kDeviceNotFound = 2,
    kDeviceNotOpened = 3,
    kIoError = 4,
};

struct Options {
    // Simulated time of one exchange (an FT_Write with its samples, or on libftdi1 one read of the
    // samples, which the chip's latency timer ends), successful or not.
    std::uint64_t exchangeMicros = 1000;
    // Simulated time of one queue query while samples are overdue, so a time-out ends at once.
    std::uint64_t queueStatusMicros = 100000;
    // Samples of every exchange that never arrive: the last ones of the batch are lost.
    std::uint32_t withheldSamples = 0;
    // FT_Read delivers this many bytes fewer than asked (they stay in the receive queue).
    std::uint32_t readShortfall = 0;
    // FT_Write takes this many states fewer than given (and reports it).
    std::uint32_t writeShortfall = 0;
    // A driver that overstates its counts: FT_GetQueueStatus and FT_Read report this many bytes
    // more than there are.
    std::uint32_t queueOverstatement = 0;
    std::uint32_t readOverstatement = 0;
    bool refuseOpen = false;  // no device of the description is attached
    // libftdi1 only: the USB device node may not be opened by this user; another program holds
    // the device.
    bool permissionDenied = false;
    bool heldByAnotherProgram = false;
    bool openWithoutHandle = false;  // FT_OpenEx reports success but gives no handle
    bool failWrite = false;  // FT_Write reports an error and sends nothing
    bool failRead = false;  // FT_Read reports an error and delivers nothing
    // libftdi1's asynchronous transfers: submitting a read or a write fails (no transfer), or the
    // end of a read reports a failure.
    bool failReadSubmit = false;
    bool failWriteSubmit = false;
    bool failTransferDone = false;
};

struct BitModeChange {
    std::uint8_t mask = 0;
    std::uint8_t mode = 0;
    std::uint8_t latch = 0;  // the output latch when the mode was set

    bool operator==(const BitModeChange& other) const
    {
        return mask == other.mask && mode == other.mode && latch == other.latch;
    }
};

struct Counters {
    std::vector<std::string> calls;  // every driver call with its arguments, in order
    std::vector<std::uint32_t> writeLengths;  // states taken by every FT_Write, in order
    std::vector<std::uint8_t> lastSamples;  // every sample the last exchange produced
    std::vector<BitModeChange> bitModes;  // every FT_SetBitMode that took effect
    // FT_Write calls, failed ones included; on libftdi1 the reads of samples (ftdi_read_data).
    std::uint64_t exchanges = 0;
    std::uint64_t queueQueries = 0;  // FT_GetQueueStatus calls
    int openHandles = 0;
    std::uint8_t outputLatch = 0;
    // The chip's baud divisor in eighths as the last rate setting left it (the state clock is the
    // 3 MHz baud clock divided by it), 0 before any.
    std::uint32_t divisorEighths = 0;
    // libftdi1 only: contexts made and not yet freed; the context's USB time-outs as the last
    // transfer found them.
    int libFtdiContexts = 0;
    int usbReadTimeoutMs = 0;
    int usbWriteTimeoutMs = 0;
    // libftdi1's asynchronous transfers: submitted and not yet ended; the time its wait for a
    // transfer's end spent polling the USB (a core kept busy), and the reads it would have waited
    // for without end (samples that never came).
    int transfersPending = 0;
    std::uint64_t spinMicros = 0;
    std::uint64_t unendingReads = 0;
};

struct Environment {
    // The bus the box's pins are wired to; null: nothing on the bus, the lines follow the host.
    sim::BusEndpoint* bus = nullptr;
    // The simulated time the bus runs on, which the engine's waits move on too; null: the fake
    // libftdi1 cannot tell how long its caller waited.
    const sim::SimulatedClock* clock = nullptr;
    Options options;
    Counters counters;

    void Reset(sim::BusEndpoint* wiredTo, const sim::SimulatedClock* timeOfBus = nullptr)
    {
        bus = wiredTo;
        clock = timeOfBus;
        options = Options{};
        counters = Counters{};
    }
};

constexpr const char* kEnvironmentSymbol = "zun_fake_ftdi_environment";

// What the running program's zun_fake_ftdi_environment returns, or null when it has none (one file
// per system). The function is looked up once, as the library is loaded: a function-local static
// would need a guard, and under Windows' statically linked runtime the guard takes a thread-local
// slot on each load of the library that unloading never gives back, so a sweep of a thousand
// cycles would run out of them.
Environment* TestEnvironment();

}  // namespace zun::fake_ftdi

// Defined by the test program, exported from it; the fake finds it by name.
#if defined(_WIN32)
#define ZUN_FAKE_FTDI_PROGRAM_EXPORT __declspec(dllexport)
#else
#define ZUN_FAKE_FTDI_PROGRAM_EXPORT
#endif
extern "C" ZUN_FAKE_FTDI_PROGRAM_EXPORT zun::fake_ftdi::Environment* zun_fake_ftdi_environment();
