#include "cycle_figures.h"

#include "cycle_settings.h"
#include "device_floor.h"
#include "zun/engine/device_table.h"
#include "zun/engine/memprog.h"

#include <iomanip>
#include <map>

namespace zun::bench {

namespace {

bool anyFailed = false;

std::map<std::string, CycleFigures>& Published()
{
    static std::map<std::string, CycleFigures> figures;
    return figures;
}

// The floor of the chip every cycle programs (the engine's device row).
DeviceFloor ProgrammedChipFloor()
{
    return FloorOf(kDeviceTable[TMemProg(nullptr).DeviceIndex()], kWriteCycleMicros);
}

std::ostream& Millis(std::ostream& out, double micros, int width, int decimals)
{
    return out << std::setw(width) << std::setprecision(decimals) << micros / 1000.0 << " ms";
}

void PrintLinkRow(std::ostream& out, const CycleFigures& f, double floorMicros)
{
    out << "  " << std::left << std::setw(18) << f.link << std::right << std::setw(8) << f.operationsPerCycle
        << ' ' << std::left << std::setw(14) << f.operationName << std::right << std::setprecision(2)
        << std::setw(5) << f.pollsPerPage << " (" << f.refusedPollsPerPage << " refused)";
    Millis(out, f.modelledMillis * 1000.0, 9, 1);
    Millis(out, floorMicros, 8, 1);
    Millis(out, f.engineCpuMicros, 8, 3);
    if (f.deviceCpuMicros > 0.0)
        Millis(out, f.deviceCpuMicros, 8, 3);
    else
        out << std::setw(11) << "-";  // not measured apart
    Millis(out, f.cycleCpuMicros, 8, 3) << '\n';
}

void PrintComCalls(std::ostream& out, const CycleFigures& f)
{
    out << "COM line calls: " << std::setprecision(2) << f.callsPerByte
        << " per byte with its acknowledge (ComLink::TransferByte on the model),\n  " << f.callsPerStart
        << " per START with its bus-free test, " << f.callsPerStop << " per STOP; " << f.operationsPerCycle
        << " per cycle / " << f.busBytes << " bytes on the bus = "
        << static_cast<double>(f.operationsPerCycle) / static_cast<double>(f.busBytes)
        << " per byte\n  with conditions, polling and bus recovery.\n";
}

// The two shares, measured apart, against the whole cycle: a sum far from the whole would mean
// that one of the two methods counts something twice or misses something.
void PrintShareCheck(std::ostream& out, const std::map<std::string, CycleFigures>& figures)
{
    out << "Check, engine + device against the whole cycle:";
    const char* separator = "\n  ";
    for (const auto& entry : figures) {
        const CycleFigures& f = entry.second;
        if (f.engineCpuMicros <= 0.0 && f.deviceCpuMicros <= 0.0)
            continue;  // a link whose shares were not measured apart
        out << separator << f.link << ' ' << std::setprecision(3)
            << (f.engineCpuMicros + f.deviceCpuMicros) / 1000.0 << " ms / " << f.cycleCpuMicros / 1000.0
            << " ms (" << f.cycles << " cycles)";
        separator = ", ";
    }
    out << ".\n";
}

// What recording the bus trace costs the engine, and what one cycle's trace occupies.
void PrintTraceCost(std::ostream& out, const std::map<std::string, CycleFigures>& figures)
{
    out << "Bus trace, engine CPU per cycle with / without it, and its size:";
    const char* separator = "\n  ";
    for (const auto& entry : figures) {
        const CycleFigures& f = entry.second;
        if (f.traceBytes == 0 || f.engineUntracedCpuMicros <= 0.0)
            continue;
        out << separator << f.link << ' ' << std::setprecision(3) << f.engineCpuMicros / 1000.0 << " / "
            << f.engineUntracedCpuMicros / 1000.0 << " ms (" << std::showpos << std::setprecision(1)
            << 100.0 * (f.engineCpuMicros / f.engineUntracedCpuMicros - 1.0) << std::noshowpos << " %), "
            << std::setprecision(2) << static_cast<double>(f.traceBytes) / (1024.0 * 1024.0) << " MiB";
        separator = "\n  ";
    }
    out << "\n";
}

void PrintMethods(std::ostream& out, const DeviceFloor& floor)
{
    out << "Modelled cycle: bus operations x their simulated cost; the chip's write cycles pass"
           " during the polling.\n";
    out << "Chip floor: " << floor.pages << " x tWR = " << std::setprecision(0)
        << floor.WriteMicros() / 1000.0 << " ms, plus (9 x " << floor.bytes << " bytes + " << floor.conditions
        << " START/STOP) clock periods\n  at 400 kHz = " << std::setprecision(1)
        << floor.BusMicros(kFastModeHz) / 1000.0 << " ms; " << floor.TotalMicros(kFastModeHz) / 1000.0
        << " ms in all (" << floor.TotalMicros(kStandardModeHz) / 1000.0 << " ms at 100 kHz).\n";
    out << "CPU per cycle, means over the last run's cycles: engine = the engine's cycle against a"
           " playback of the\nrecorded device answers (a counter or a lookup per call); device = the"
           " recorded port/driver calls replayed\ninto a fresh simulated device without the engine"
           " (COM: less the same replay into a port that does\nnothing); whole = the benchmarked"
           " cycle.\n";
}

}  // namespace

CycleFigures FiguresOfCycle(const std::string& link, const std::string& operationName,
                            std::uint64_t operations, const BusTraffic& traffic, std::uint64_t pages,
                            std::uint64_t modelledMicros)
{
    CycleFigures figures;
    figures.link = link;
    figures.operationName = operationName;
    figures.operationsPerCycle = operations;
    figures.busBytes = traffic.bytes;
    const auto pageCount = static_cast<double>(pages > 0 ? pages : 1);
    figures.pollsPerPage = static_cast<double>(traffic.pollAttempts) / pageCount;
    figures.refusedPollsPerPage = static_cast<double>(traffic.refusedAttempts) / pageCount;
    figures.modelledMillis = static_cast<double>(modelledMicros) / 1000.0;
    return figures;
}

void FailBenchmark(benchmark::State& state, const char* reason)
{
    anyFailed = true;
    state.SkipWithError(reason);
}

bool AnyBenchmarkFailed()
{
    return anyFailed;
}

void SetCycleCounters(benchmark::State& state, const CycleFigures& figures)
{
    state.counters["polls_per_page"] = figures.pollsPerPage;
    state.counters["sim_ms"] = figures.modelledMillis;
    state.counters["floor_ms"] = ProgrammedChipFloor().TotalMicros(kFastModeHz) / 1000.0;
    state.counters["engine_cpu_us"] = figures.engineCpuMicros;
    state.counters["device_cpu_us"] = figures.deviceCpuMicros;
    if (figures.traceBytes > 0) {
        state.counters["engine_untraced_us"] = figures.engineUntracedCpuMicros;
        state.counters["trace_KiB"] = static_cast<double>(figures.traceBytes) / 1024.0;
    }
}

void PublishFigures(const CycleFigures& figures)
{
    Published()[figures.link] = figures;
}

void PrintSummary(std::ostream& out)
{
    const std::map<std::string, CycleFigures>& figures = Published();
    if (figures.empty())
        return;
    const DeviceRow& device = kDeviceTable[TMemProg(nullptr).DeviceIndex()];
    const DeviceFloor floor = ProgrammedChipFloor();
    const std::ios_base::fmtflags flags = out.flags();
    out << std::fixed;

    out << "\nProgramming cycle (" << device.name << ", " << device.size << "-byte image, " << floor.pages
        << " pages). Simulated time:\n  " << kSerialCallMicros << " us per serial line call, "
        << kExchangeMicros / 1000
        << " ms per USB exchange or its states' clocking at 2 us each when longer"
           " (the\n  FT232R's 16 x 3 MHz / 96), tWR "
        << kWriteCycleMicros / 1000 << " ms.\n";
    out << "                                                                  modelled  chip floor  "
           "-------- CPU per cycle --------\n"
           "  link                bus operations / cycle polls / page           cycle               "
           "  engine     device      whole\n";
    const double floorMicros = floor.TotalMicros(kFastModeHz);
    for (const auto& entry : figures)
        PrintLinkRow(out, entry.second, floorMicros);

    const auto com = figures.find("COM");
    if (com != figures.end())
        PrintComCalls(out, com->second);
    PrintMethods(out, floor);
    PrintShareCheck(out, figures);
    PrintTraceCost(out, figures);
    out.flags(flags);
}

}  // namespace zun::bench
