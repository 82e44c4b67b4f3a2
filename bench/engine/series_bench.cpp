/*
 * Measures what a series costs on one link and tabulates the results of the links. MeasureSeries
 * fills one SeriesFigures in four steps: probe, cycle, delay from connection to cycle, and last
 * the idle wait, which divides by the operation count the probe step left there. Every step works
 * on newly made boxes, so no clock or clip count carries over. Published figures gather in a
 * process-wide map that PrintSeriesSummary reads, so publishing has to come first.
 */
#include "series_bench.h"

#include "cpu_stopwatch.h"
#include "cycle_figures.h"
#include "cycle_settings.h"
#include "zun/engine/memory_probe.h"
#include "zun/engine/series_run.h"
#include "zun/engine/sim/simulated_series_waiter.h"
#include "zun/engine/system_series_waiter.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <map>
#include <thread>

namespace zun::bench {

namespace {

// The repeats steady only the mean CPU times; operation counts and simulated times are overwritten
// on each pass, and the last one stays.
constexpr int kProbes = 50;
constexpr int kCycles = 3;
constexpr std::uint32_t kConnections = 30;
// Waiting is measured on the system's clock, in real time.
constexpr std::chrono::milliseconds kRealWait{2000};

// Built on first use, so it is ready whichever benchmark publishes first. The map sorts by link,
// which sets the order of the rows: COM before USB.
std::map<std::string, SeriesFigures>& Published()
{
    static std::map<std::string, SeriesFigures> figures;
    return figures;
}

// An observer that notes nothing but the moment the first cycle starts, and then stops the series.
class CycleStart final : public SeriesObserver {
public:
    explicit CycleStart(const sim::SimulatedClock& clock) : clock_(clock) {}
    // SeriesRun takes its observer in the constructor, so the observer can learn of the run only
    // afterwards. This has to happen before Run, because OnStep uses run_.
    void SetRun(SeriesRun& run) { run_ = &run; }
    void OnStep(SeriesStep step) override
    {
        // A negative startMicros means no cycle has started yet; a later Programming step leaves
        // the noted moment alone.
        if (step == SeriesStep::Programming && startMicros < 0) {
            startMicros = static_cast<double>(clock_.Micros());
            run_->Stop();
        }
    }
    void OnRemote(const RemoteOutcome& outcome, const SeriesCounts&) override
    {
        // MeasureConnectionToCycle requires this to be true, so the cycle in which OnStep called
        // Stop still has to finish and report its outcome.
        passed = outcome.result == RemoteResult::Passed;
    }

    double startMicros = -1.0;
    bool passed = false;

private:
    const sim::SimulatedClock& clock_;
    SeriesRun* run_ = nullptr;
};

class Unobserved final : public SeriesObserver {
public:
    void OnStep(SeriesStep) override {}
    void OnRemote(const RemoteOutcome&, const SeriesCounts&) override {}
};

// Probes of a 24C16 on a fresh box each: bus operations, simulated time and CPU time of one.
bool MeasureProbe(const SeriesBoxMaker& makeBox, SeriesFigures& figures)
{
    CpuStopwatch cpu;
    for (int i = 0; i < kProbes; ++i) {
        const auto box = makeBox();
        sim::SerialEepromModel remote(box->clock);
        box->clip.Put(remote, 0);
        TMemProg prog(nullptr);
        box->Attach(prog);
        cpu.Start();
        const ProbeOutcome outcome = prog.ProbeMemory();
        cpu.Stop();
        if (VerdictOf(outcome) != ProbeVerdict::Memory24C16)
            return false;
        // The box served this one probe alone, so its clip count and clock reading are taken
        // whole, with nothing to subtract.
        figures.probeOperations = box->clip.Operations();
        figures.probeModelledMicros = static_cast<double>(box->clock.Micros());
    }
    figures.probeCpuMicros = cpu.MeanMicros();
    return true;
}

// Only ProgramMemory runs on the stopwatch; making the box and setting the image stay outside it.
// The first cycle that fails ends the measurement before the CPU mean is stored.
bool MeasureCycle(const SeriesBoxMaker& makeBox, SeriesFigures& figures)
{
    CpuStopwatch cpu;
    for (int i = 0; i < kCycles; ++i) {
        const auto box = makeBox();
        sim::SerialEepromModel remote(box->clock);
        remote.SetWriteCycleMicros(kWriteCycleMicros);
        box->clip.Put(remote, 0);
        TMemProg prog(nullptr);
        box->Attach(prog);
        prog.Image() = CycleImage();
        cpu.Start();
        const std::uint8_t result = prog.ProgramMemory();
        cpu.Stop();
        if (result != ResultOk)
            return false;
        figures.cycleModelledMicros = static_cast<double>(box->clock.Micros());
    }
    figures.cycleCpuMicros = cpu.MeanMicros();
    return true;
}

// A series waiting on the system's clock for a remote that never comes, stopped from another thread
// after kRealWait: the process's CPU time against the time waited.
void MeasureWaiting(const SeriesBoxMaker& makeBox, SeriesFigures& figures)
{
    const auto box = makeBox();
    TMemProg prog(nullptr);
    box->Attach(prog);
    Unobserved observer;
    SystemSeriesWaiter waiter;
    SeriesSettings settings;
    figures.probeIntervalMs = settings.probeIntervalMs;
    SeriesRun run(prog, observer, waiter, settings);
    // std::clock counts the processor time of the whole process, steady_clock the time elapsed.
    // Their quotient is the share: 0.01 s of CPU over 2 s gives 0.005, reported as 0.5 %.
    const std::clock_t cpuStart = std::clock();
    const auto wallStart = std::chrono::steady_clock::now();
    // Run keeps this thread busy, so Stop has to come from another. The lambda refers to run, and
    // destroying a joinable thread ends the process, hence the join before either goes out of
    // scope.
    std::thread stopper([&run] {
        std::this_thread::sleep_for(kRealWait);
        run.Stop();
    });
    run.Run();
    stopper.join();
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    figures.waitedSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    figures.waitingCpuShare = cpuSeconds / figures.waitedSeconds;
    // All operations of the wait divided by those of one probe give the number of probes, and by
    // the seconds the rate: 80 operations at 20 a probe over 2 s make 2 per second. Without a
    // count from MeasureProbe the rate is 0.
    figures.probesPerSecond = figures.probeOperations == 0 ? 0.0
                                                           : static_cast<double>(box->clip.Operations())
            / static_cast<double>(figures.probeOperations) / figures.waitedSeconds;
}

// Remotes put on the clip at moments spread evenly over one probe interval, 5 s into a series on
// simulated time: from that moment to the cycle's start.
bool MeasureConnectionToCycle(const SeriesBoxMaker& makeBox, SeriesFigures& figures)
{
    const std::uint32_t interval = SeriesSettings{}.probeIntervalMs;
    double total = 0.0;
    double longest = 0.0;
    for (std::uint32_t i = 0; i < kConnections; ++i) {
        const auto box = makeBox();
        sim::SerialEepromModel remote(box->clock);
        // In microseconds; multiplying before dividing keeps the fractions, and 64 bits keep the
        // product from wrapping. i = 0 gives 5,000,000, i = 15 adds half an interval, and i = 29
        // stops short of a full one, which would repeat the phase of i = 0.
        const std::uint64_t connectedAt = 5'000'000 + std::uint64_t{interval} * 1000 * i / kConnections;
        box->clip.Put(remote, connectedAt);
        TMemProg prog(nullptr);
        box->Attach(prog);
        prog.Image() = CycleImage();
        CycleStart observer(box->clock);
        sim::SimulatedSeriesWaiter waiter(box->clock);
        SeriesRun run(prog, observer, waiter, SeriesSettings{});
        observer.SetRun(run);
        run.Run();
        if (observer.startMicros < 0 || !observer.passed)
            return false;
        const double delayMs = (observer.startMicros - static_cast<double>(connectedAt)) / 1000.0;
        total += delayMs;
        longest = std::max(longest, delayMs);
    }
    figures.connections = kConnections;
    figures.connectToCycleMeanMs = total / kConnections;
    figures.connectToCycleMaxMs = longest;
    return true;
}

}  // namespace

// Each iteration overwrites the figures. After a failure they are only partly filled, so callers
// publish them only on true.
bool MeasureSeries(benchmark::State& state, const std::string& link, const SeriesBoxMaker& makeBox,
                   SeriesFigures& figures)
{
    figures.link = link;
    for (auto _ : state) {
        if (!MeasureProbe(makeBox, figures)) {
            FailBenchmark(state, "a probe of a 24C16 did not find all eight blocks");
            return false;
        }
        if (!MeasureCycle(makeBox, figures)) {
            FailBenchmark(state, "a cycle beside the probe did not end in 0");
            return false;
        }
        if (!MeasureConnectionToCycle(makeBox, figures)) {
            FailBenchmark(state, "a remote connected in a series was not programmed");
            return false;
        }
        MeasureWaiting(makeBox, figures);
    }
    state.counters["probe_ms"] = figures.probeModelledMicros / 1000.0;
    state.counters["probe_cpu_us"] = figures.probeCpuMicros;
    state.counters["overhead_pct"] = 100.0 * figures.probeModelledMicros / figures.cycleModelledMicros;
    state.counters["waiting_cpu_pct"] = 100.0 * figures.waitingCpuShare;
    state.counters["connect_max_ms"] = figures.connectToCycleMaxMs;
    return true;
}

void PublishSeriesFigures(const SeriesFigures& figures)
{
    // Assigning by link replaces an earlier entry, so a benchmark that runs again still has one
    // row.
    Published()[figures.link] = figures;
}

void PrintSeriesSummary(std::ostream& out)
{
    const std::map<std::string, SeriesFigures>& figures = Published();
    if (figures.empty())
        return;
    // std::fixed and the alignment set below persist on the stream, so the caller's flags are kept
    // here and put back at the end.
    const std::ios_base::fmtflags flags = out.flags();
    out << std::fixed;
    // The first link's interval and connection count stand for all rows, since MeasureSeries takes
    // both from the same defaults and constants for every link.
    const std::uint32_t interval = figures.begin()->second.probeIntervalMs;
    out << "\nSeries (probe every " << interval
        << " ms; simulated time as for the cycle). The probe: the bus "
        << "recovery and\n  eight device selects; its share of a cycle (goal under 3 %). Waiting: the "
           "process's "
        << "CPU time\n  against the time waited on the system's clock, the simulated device included (goal "
           "under "
        << "1 %).\n  Connection to cycle start over " << figures.begin()->second.connections
        << " moments spread over an interval (goal within " << 2 * interval << " ms).\n";
    out << "  link           probe: operations  modelled       CPU   cycle: modelled       CPU   share"
           "   waiting CPU  connect->cycle mean / max\n";
    for (const auto& entry : figures) {
        const SeriesFigures& f = entry.second;
        // setw holds for the next item only, while setprecision lasts until changed, so moving a
        // column can change its decimals: they go from 1 to 2, 3 and then 0 along the row.
        out << "  " << std::left << std::setw(13) << f.link << std::right << std::setw(18)
            << f.probeOperations << std::setprecision(1) << std::setw(11) << f.probeModelledMicros / 1000.0
            << " ms" << std::setw(7) << f.probeCpuMicros << " us" << std::setw(13)
            << f.cycleModelledMicros / 1000.0 << " ms" << std::setprecision(2) << std::setw(7)
            << f.cycleCpuMicros / 1000.0 << " ms" << std::setw(7)
            << 100.0 * f.probeModelledMicros / f.cycleModelledMicros << " %" << std::setprecision(3)
            << std::setw(10) << 100.0 * f.waitingCpuShare << " %" << std::setprecision(0) << std::setw(15)
            << f.connectToCycleMeanMs << " / " << f.connectToCycleMaxMs << " ms\n";
    }
    out << "  (waiting: " << std::setprecision(2) << figures.begin()->second.probesPerSecond
        << " probes per second over " << figures.begin()->second.waitedSeconds << " s)\n";
    out.flags(flags);
}

}  // namespace zun::bench
