#pragma once

#include "bus_traffic.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace zun::bench {

// The figures of one link's programming cycle, as its benchmark last measured them.
struct CycleFigures {
    std::string link;  // "COM", "USB" or "USB libftdi1"
    std::string operationName;  // what one bus operation of the link is, plural
    std::uint64_t operationsPerCycle = 0;
    std::uint64_t busBytes = 0;  // bytes on the bus in one cycle, polling included
    double pollsPerPage = 0.0;
    double refusedPollsPerPage = 0.0;
    double modelledMillis = 0.0;  // simulated time of the whole cycle
    // CPU time per cycle: the whole cycle (engine and simulated device), the engine against a
    // playback of the device's answers, the device replaying the engine's calls.
    double cycleCpuMicros = 0.0;
    double engineCpuMicros = 0.0;
    double deviceCpuMicros = 0.0;
    // The engine against the same playback with its bus trace switched off, and the size of the
    // trace of one cycle.
    double engineUntracedCpuMicros = 0.0;
    std::uint64_t traceBytes = 0;
    std::uint64_t cycles = 0;  // cycles the CPU figures are averaged over

    // COM only: line calls of one byte with its acknowledge, of a START with its bus-free test,
    // of a STOP.
    double callsPerByte = 0.0;
    std::uint64_t callsPerStart = 0;
    std::uint64_t callsPerStop = 0;
};

// The figures of a link that follow from one recorded cycle: its bus operations, what went over
// the bus, the pages written and the simulated time it took.
CycleFigures FiguresOfCycle(const std::string& link, const std::string& operationName,
                            std::uint64_t operations, const BusTraffic& traffic, std::uint64_t pages,
                            std::uint64_t modelledMicros);

// Sets the counters every link reports: polling attempts per page, the modelled cycle beside the
// chip's floor (ms), and the engine's and the simulated device's CPU time per cycle (us).
// The benchmark's own CPU column is the whole cycle.
void SetCycleCounters(benchmark::State& state, const CycleFigures& figures);

// Ends a benchmark whose cycles went wrong; the program then exits with a failure status, so that
// a run of the benchmark as a smoke test notices.
void FailBenchmark(benchmark::State& state, const char* reason);
bool AnyBenchmarkFailed();

// Keeps the figures of a link's latest run for the summary (a later run replaces an earlier one).
void PublishFigures(const CycleFigures& figures);

// A short account of every link that ran, beside the chip's own floor, with how the figures were
// obtained.
void PrintSummary(std::ostream& out);

}  // namespace zun::bench
