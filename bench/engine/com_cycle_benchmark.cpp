// Whole programming cycles on the COM link against the 24C16 model: line calls per byte and per
// cycle, polling attempts per page, the modelled duration, and the engine's own CPU time.

#include "bus_traffic.h"
#include "com_bench_box.h"
#include "cpu_stopwatch.h"
#include "cycle_figures.h"
#include "cycle_settings.h"
#include "timed_cycle.h"
#include "zun/engine/memprog.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zun::bench {

namespace {

void Attach(TMemProg& prog, ComBox& box)
{
    prog.SetSerialPortOpener(box.Opener());
    prog.SetClock(&box.clock);
    prog.SetPortName("COM1");  // the box answers whatever port is opened
}

// One cycle, recorded: every call it made on the port, and what went over the bus.
struct ComReference {
    std::uint8_t result = ResultPortError;
    std::vector<PortCall> calls;
    std::uint64_t lineCalls = 0;
    std::uint64_t modelledMicros = 0;
    std::uint64_t pages = 0;
    BusTraffic traffic;
    // The replay leaves the same memory at the same simulated time: it made the device do the
    // cycle's work again.
    bool replayFaithful = false;
};

ComReference RecordCycle()
{
    ComReference reference;
    ComBox box(&reference.calls);
    box.model.SetTracing(true);
    TMemProg prog(nullptr);
    Attach(prog, box);
    prog.Image() = CycleImage();
    reference.result = prog.ProgramMemory();
    reference.lineCalls = box.counters.Total();
    reference.modelledMicros = box.clock.Micros();
    reference.pages = box.model.PageWrites();
    reference.traffic = SummarizeTraffic(box.model.Trace());

    ComBox replayBox;
    ReplayPortCalls(reference.calls, *replayBox.OpenDirect());
    reference.replayFaithful =
        replayBox.model.Memory() == box.model.Memory() && replayBox.clock.Micros() == box.clock.Micros();
    return reference;
}

CycleFigures FiguresOf(const ComReference& reference, const ComCallCosts& costs)
{
    CycleFigures figures = FiguresOfCycle("COM", "line calls", reference.lineCalls, reference.traffic,
                                          reference.pages, reference.modelledMicros);
    figures.callsPerByte = costs.perByte;
    figures.callsPerStart = costs.perStart;
    figures.callsPerStop = costs.perStop;
    return figures;
}

// The engine against a port that plays the reference cycle's answers back: the engine's own CPU
// time. False when it left the recorded path or did not end in 0.
bool PlaybackCycle(TMemProg& prog, PortPlayback& playback, CpuStopwatch& engineCpu)
{
    sim::SimulatedClock clock;
    playback.Rewind(clock);
    prog.SetClock(&clock);
    prog.SetSerialPortOpener([&playback](const std::string&, std::string&) -> std::unique_ptr<SerialLines> {
        return std::make_unique<PlaybackSerialLines>(playback);
    });
    engineCpu.Start();
    const std::uint8_t result = prog.ProgramMemory();
    engineCpu.Stop();
    // Nothing of this playback may outlive it.
    prog.SetSerialPortOpener(nullptr);
    prog.SetClock(nullptr);
    return result == ResultOk && playback.Faithful();
}

// Each iteration is one cycle on a freshly plugged-in box; only that cycle is timed. With the timer
// paused, each iteration then measures the two shares of such a cycle apart: the device's, by
// replaying the reference cycle's port calls into another fresh box (serial-line stand-in and
// model, no engine) less the same replay into a port that does nothing, and the engine's, by
// running the engine against a playback of the reference cycle's answers (engine, no device).
// They alternate so that all see the same machine load.
void BM_ComProgrammingCycle(benchmark::State& state)
{
    static const ComReference reference = RecordCycle();
    static const ComCallCosts costs = MeasureComCallCosts();
    if (reference.result != ResultOk) {
        FailBenchmark(state, "the reference cycle on the COM link did not end in 0");
        return;
    }
    if (!reference.replayFaithful) {
        FailBenchmark(state, "replaying the COM cycle's port calls did not redo its bus work");
        return;
    }

    TMemProg prog(nullptr);
    prog.Image() = CycleImage();
    PortPlayback playback(reference.calls);
    CpuStopwatch cycleCpu;
    CpuStopwatch deviceCpu;
    CpuStopwatch engineCpu;
    CpuStopwatch engineUntracedCpu;
    CpuStopwatch replayCpu;
    NullSerialLines nullPort;
    std::size_t traceBytes = 0;
    bool tracedFirst = false;
    bool allFine = true;
    for (auto _ : state) {
        allFine =
            TimedCycle<ComBox>(state, prog, cycleCpu, [&](ComBox& box) { Attach(prog, box); }) && allFine;
        auto replayBox = std::make_unique<ComBox>();
        std::unique_ptr<SerialLines> port = replayBox->OpenDirect();
        deviceCpu.Start();
        ReplayPortCalls(reference.calls, *port);
        deviceCpu.Stop();
        port.reset();
        replayBox.reset();
        replayCpu.Start();
        ReplayPortCalls(reference.calls, nullPort);
        replayCpu.Stop();
        // With and without the trace, in turns first, so that neither always finds the caches as the
        // other left them.
        tracedFirst = !tracedFirst;
        for (const bool traced : {tracedFirst, !tracedFirst}) {
            prog.SetTracing(traced);
            allFine = PlaybackCycle(prog, playback, traced ? engineCpu : engineUntracedCpu) && allFine;
            if (traced)
                traceBytes = prog.Trace().Bytes();
        }
        prog.SetTracing(true);
        state.ResumeTiming();
    }
    if (!allFine) {
        FailBenchmark(state, "a COM cycle did not end in 0 or left the recorded path");
        return;
    }

    CycleFigures figures = FiguresOf(reference, costs);
    figures.cycleCpuMicros = cycleCpu.MeanMicros();
    figures.engineCpuMicros = engineCpu.MeanMicros();
    figures.deviceCpuMicros = deviceCpu.MeanMicros() - replayCpu.MeanMicros();
    figures.engineUntracedCpuMicros = engineUntracedCpu.MeanMicros();
    figures.traceBytes = traceBytes;
    figures.cycles = static_cast<std::uint64_t>(state.iterations());
    state.counters["calls_per_byte"] = figures.callsPerByte;
    state.counters["calls_per_cycle"] = static_cast<double>(figures.operationsPerCycle);
    SetCycleCounters(state, figures);
    PublishFigures(figures);
}

BENCHMARK(BM_ComProgrammingCycle)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace zun::bench
