// Whole programming cycles on the USB link against the 24C16 model, through the fake vendor driver
// that the engine loads by file name: USB exchanges per cycle, polling attempts per page, the
// modelled duration, and the engine's own CPU time. The same cycle on the libftdi1 route, through
// the fake libftdi1, on its asynchronous transfers and by synchronous reads: its exchanges (reads of
// samples, each ended by the chip's latency timer), modelled duration and CPU time beside the
// vendor route's.

#include "bus_traffic.h"
#include "cpu_stopwatch.h"
#include "cycle_figures.h"
#include "cycle_settings.h"
#include "driver_recording.h"
#include "fake_ftd2xx/fake_ftdi_environment.h"
#include "libftdi_recording.h"
#include "library_loaded.h"
#include "timed_cycle.h"
#include "usb_bench_driver.h"
#include "usb_driver_replay.h"
#include "zun/engine/libftdi_provider.h"
#include "zun/engine/memprog.h"
#include "zun/engine/sim/eeprom_model.h"
#include "zun/engine/sim/simulated_clock.h"
#include "zun/engine/vendor_driver_route.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zun::bench {

namespace {

using test::LibraryLoaded;

constexpr const char* kRecorderDriverPath = ZUN_RECORDER_FTD2XX_PATH;
constexpr const char* kFakeLibFtdiSyncPath = ZUN_FAKE_LIBFTDI_SYNC_PATH;
constexpr const char* kRecorderLibFtdiPath = ZUN_RECORDER_LIBFTDI_PATH;
constexpr const char* kRecorderLibFtdiSyncPath = ZUN_RECORDER_LIBFTDI_SYNC_PATH;

DriverRecording& Recorder()
{
    return *zun_bench_driver_recording();
}
LibFtdiRecording& LibFtdiRecorder()
{
    return *zun_bench_libftdi_recording();
}

// A USB programmer box with a 24C16 behind it, freshly plugged in: the fake driver runs its pins
// against the model, and every exchange costs kExchangeMicros of simulated time. One at a time:
// the fake driver has one environment.
class UsbBox {
public:
    UsbBox()
    {
        model.SetWriteCycleMicros(kWriteCycleMicros);
        FakeDriver().Reset(&model, &clock);
        FakeDriver().options.exchangeMicros = kExchangeMicros;
    }
    ~UsbBox() { FakeDriver().Reset(nullptr); }
    UsbBox(const UsbBox&) = delete;
    UsbBox& operator=(const UsbBox&) = delete;

    sim::SimulatedClock clock;
    sim::Eeprom24C16Model model{clock};
};

void Attach(TMemProg& prog, UsbBox& box, const char* driverLibrary,
            const char* libFtdiLibrary = kFakeLibFtdiPath)
{
    prog.SetClock(&box.clock);
    prog.SetPortName("USB");
    prog.SetUsbDriverRoutes(Routes(driverLibrary, libFtdiLibrary));
}

// One cycle, recorded through the recorder driver: what went over the bus. Its driver calls stay
// in the recorder's recording for replay and playback.
struct UsbReference {
    std::uint8_t result = ResultPortError;
    std::uint64_t exchanges = 0;
    std::uint64_t modelledMicros = 0;
    std::uint64_t pages = 0;
    std::vector<std::uint8_t> memory;
    BusTraffic traffic;
    // Both driver libraries were released after the cycle, so each benchmarked cycle loads its
    // driver afresh, as it does on a user's machine.
    bool librariesReleased = false;
    // The replay leaves the same memory at the same simulated time: it made the device do the
    // cycle's work again.
    bool replayFaithful = false;
};

// What a reference cycle did: the fake driver's exchanges and what the box went through.
void NoteCycle(UsbReference& reference, const UsbBox& box)
{
    reference.exchanges = FakeDriver().counters.exchanges;
    reference.modelledMicros = box.clock.Micros();
    reference.pages = box.model.PageWrites();
    reference.memory = box.model.Memory();
    reference.traffic = SummarizeTraffic(box.model.Trace());
}

// The figures of a route: its reference cycle's, with the CPU time the iterations measured (a share
// not measured stays 0), as counters and for the summary.
void PublishCycle(benchmark::State& state, const char* link, const UsbReference& reference,
                  double cycleCpuMicros, double engineCpuMicros = 0.0, double deviceCpuMicros = 0.0,
                  double engineUntracedCpuMicros = 0.0, std::size_t traceBytes = 0)
{
    CycleFigures figures = FiguresOfCycle(link, "USB exchanges", reference.exchanges, reference.traffic,
                                          reference.pages, reference.modelledMicros);
    figures.cycleCpuMicros = cycleCpuMicros;
    figures.engineCpuMicros = engineCpuMicros;
    figures.deviceCpuMicros = deviceCpuMicros;
    figures.engineUntracedCpuMicros = engineUntracedCpuMicros;
    figures.traceBytes = traceBytes;
    figures.cycles = static_cast<std::uint64_t>(state.iterations());
    state.counters["exchanges_per_cycle"] = static_cast<double>(figures.operationsPerCycle);
    SetCycleCounters(state, figures);
    PublishFigures(figures);
}

void RecordCycle(UsbReference& reference)
{
    UsbBox box;
    box.model.SetTracing(true);
    Recorder().Record(box.clock);
    TMemProg prog(nullptr);
    Attach(prog, box, kRecorderDriverPath);
    prog.Image() = CycleImage();
    reference.result = prog.ProgramMemory();
    Recorder().PassOn();
    NoteCycle(reference, box);
}

UsbReference MakeReference()
{
    UsbReference reference;
    RecordCycle(reference);
    reference.librariesReleased = !LibraryLoaded(kRecorderDriverPath) && !LibraryLoaded(kFakeDriverPath);

    UsbBox replayBox;
    DriverReplay replay(Recorder().calls);
    if (replay.Load(kFakeDriverPath)) {
        replay.Run();
        replay.Unload();
        reference.replayFaithful = replayBox.model.Memory() == reference.memory
            && replayBox.clock.Micros() == reference.modelledMicros;
    }
    return reference;
}

const char* ReferenceProblem(const UsbReference& reference)
{
    if (reference.result != ResultOk)
        return "the reference cycle on the USB link did not end in 0";
    if (!reference.librariesReleased)
        return "a driver library stayed loaded after the USB cycle";
    if (!reference.replayFaithful)
        return "replaying the USB cycle's driver calls did not redo its bus work";
    return nullptr;
}

// The engine against a recorder playing the reference cycle's driver answers back: the engine's
// own CPU time, its loading and binding of the driver library included. False when it left the
// recorded path or did not end in 0.
template <typename Recording>
bool PlaybackCycle(TMemProg& prog, Recording& recording, ftdi::DriverRoutes routes, CpuStopwatch& engineCpu)
{
    sim::SimulatedClock clock;
    recording.PlayBack(clock);
    prog.SetClock(&clock);
    prog.SetUsbDriverRoutes(std::move(routes));
    engineCpu.Start();
    const std::uint8_t result = prog.ProgramMemory();
    engineCpu.Stop();
    recording.PassOn();
    prog.SetClock(nullptr);
    return result == ResultOk && recording.PlayedFaithfully();
}

// Each iteration is one cycle on a freshly plugged-in box, the engine loading the fake driver by
// file name as it loads the vendor's; only that cycle is timed. With the timer paused, each
// iteration then measures the two shares of such a cycle apart: the device's, by replaying the
// reference cycle's driver calls through the fake into another fresh box (fake driver and model, no
// engine), and the engine's, by running the engine against the recorder playing the reference
// cycle's answers back (engine, no driver, no model). The three alternate so that all see the same
// machine load.
void BM_UsbProgrammingCycle(benchmark::State& state)
{
    static const UsbReference reference = MakeReference();
    if (const char* problem = ReferenceProblem(reference)) {
        FailBenchmark(state, problem);
        return;
    }

    TMemProg prog(nullptr);
    prog.Image() = CycleImage();
    DriverReplay replay(Recorder().calls);
    CpuStopwatch cycleCpu;
    CpuStopwatch deviceCpu;
    CpuStopwatch engineCpu;
    CpuStopwatch engineUntracedCpu;
    std::size_t traceBytes = 0;
    bool tracedFirst = false;
    bool allFine = true;
    for (auto _ : state) {
        allFine = TimedCycle<UsbBox>(state, prog, cycleCpu,
                                     [&](UsbBox& box) { Attach(prog, box, kFakeDriverPath); })
            && allFine;
        auto replayBox = std::make_unique<UsbBox>();
        allFine = replay.Load(kFakeDriverPath) && allFine;
        deviceCpu.Start();
        replay.Run();
        deviceCpu.Stop();
        replay.Unload();
        replayBox.reset();
        // With and without the trace, in turns first, so that neither always finds the caches as the
        // other left them.
        tracedFirst = !tracedFirst;
        for (const bool traced : {tracedFirst, !tracedFirst}) {
            prog.SetTracing(traced);
            allFine = PlaybackCycle(prog, Recorder(), Routes(kRecorderDriverPath, kFakeLibFtdiPath),
                                    traced ? engineCpu : engineUntracedCpu)
                && allFine;
            if (traced)
                traceBytes = prog.Trace().Bytes();
        }
        prog.SetTracing(true);
        state.ResumeTiming();
    }
    if (!allFine) {
        FailBenchmark(state, "a USB cycle did not end in 0 or left the recorded path");
        return;
    }

    PublishCycle(state, "USB", reference, cycleCpu.MeanMicros(), engineCpu.MeanMicros(),
                 deviceCpu.MeanMicros(), engineUntracedCpu.MeanMicros(), traceBytes);
}

BENCHMARK(BM_UsbProgrammingCycle)->Unit(benchmark::kMillisecond);

// libftdi1 as a user without the vendor's library has it: with its asynchronous transfers, or a
// build of it without them (the synchronous reads the route falls back on).
struct LibFtdiBuild {
    const char* link;
    const char* fake;
    const char* recorder;
    const char* transfers;  // how the driver's name must end
};

const LibFtdiBuild kLibFtdiAsync = {"USB libftdi1", kFakeLibFtdiPath, kRecorderLibFtdiPath,
                                    "asynchronous transfers"};
const LibFtdiBuild kLibFtdiSync = {"USB libftdi1 sync", kFakeLibFtdiSyncPath, kRecorderLibFtdiSyncPath,
                                   "synchronous reads (ftdi_read_data_submit missing)"};

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// One cycle through the recorder libftdi1 in front of the fake: what went over the bus, and the
// library's calls for playback. A problem, or null.
const char* RecordLibFtdiCycle(const LibFtdiBuild& build, UsbReference& reference)
{
    UsbBox box;
    box.model.SetTracing(true);
    LibFtdiRecorder().Record(box.clock);
    TMemProg prog(nullptr);
    Attach(prog, box, kNoDriverPath, build.recorder);
    prog.Image() = CycleImage();
    reference.result = prog.ProgramMemory();
    LibFtdiRecorder().PassOn();
    NoteCycle(reference, box);
    if (reference.result != ResultOk)
        return "the reference cycle on libftdi1 did not end in 0";
    if (LibraryLoaded(build.recorder) || LibraryLoaded(build.fake))
        return "libftdi1 stayed loaded after the cycle";
    if (!EndsWith(prog.UsbDriverName(), build.transfers))
        return "the libftdi1 route did not run as its build lets it";
    if (FakeDriver().counters.spinMicros != 0)
        return "the engine left libftdi1 polling for a transfer's end";
    return nullptr;
}

// The libftdi1 route's cycle, as a user without the vendor's library runs it: each iteration is one
// cycle on a freshly plugged-in box, the engine loading the fake libftdi1 by file name; with the
// timer paused, the engine alone runs the same cycle against the recorder playing the reference
// cycle's answers back, with and without its trace (the device's share is not measured apart).
void BM_UsbLibFtdiProgrammingCycle(benchmark::State& state, const LibFtdiBuild& build)
{
    UsbReference reference;
    if (const char* problem = RecordLibFtdiCycle(build, reference)) {
        FailBenchmark(state, problem);
        return;
    }

    TMemProg prog(nullptr);
    prog.Image() = CycleImage();
    CpuStopwatch cycleCpu;
    CpuStopwatch engineCpu;
    CpuStopwatch engineUntracedCpu;
    std::size_t traceBytes = 0;
    bool tracedFirst = false;
    bool allFine = true;
    for (auto _ : state) {
        allFine = TimedCycle<UsbBox>(state, prog, cycleCpu,
                                     [&](UsbBox& box) { Attach(prog, box, kNoDriverPath, build.fake); })
            && allFine;
        tracedFirst = !tracedFirst;
        for (const bool traced : {tracedFirst, !tracedFirst}) {
            prog.SetTracing(traced);
            allFine = PlaybackCycle(prog, LibFtdiRecorder(), Routes(kNoDriverPath, build.recorder),
                                    traced ? engineCpu : engineUntracedCpu)
                && allFine;
            if (traced)
                traceBytes = prog.Trace().Bytes();
        }
        prog.SetTracing(true);
        state.ResumeTiming();
    }
    if (!allFine) {
        FailBenchmark(state, "a cycle on libftdi1 did not end in 0 or left the recorded path");
        return;
    }

    PublishCycle(state, build.link, reference, cycleCpu.MeanMicros(), engineCpu.MeanMicros(), 0.0,
                 engineUntracedCpu.MeanMicros(), traceBytes);
}

BENCHMARK_CAPTURE(BM_UsbLibFtdiProgrammingCycle, asynchronous, kLibFtdiAsync)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UsbLibFtdiProgrammingCycle, synchronous, kLibFtdiSync)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace zun::bench
