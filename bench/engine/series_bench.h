#pragma once

#include "zun/engine/memprog.h"
#include "zun/engine/sim/eeprom_model.h"
#include "zun/engine/sim/remote_clip.h"
#include "zun/engine/sim/simulated_clock.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace zun::bench {

// A programmer box on one link with a clip, freshly plugged in, on the benchmark's simulated
// hardware (cycle_settings.h): the clip takes remotes over simulated time.
class SeriesBox {
public:
    virtual ~SeriesBox() = default;
    // Points the engine at the box: its port or driver routes, and its clock.
    virtual void Attach(TMemProg& prog) = 0;

    sim::SimulatedClock clock;
    sim::RemoteClip clip{clock};
};
using SeriesBoxMaker = std::function<std::unique_ptr<SeriesBox>()>;

// What a series costs on a link, each beside the programming cycle itself.
struct SeriesFigures {
    std::string link;
    std::uint64_t probeOperations = 0;  // line calls or USB exchanges of one probe of a 24C16
    double probeModelledMicros = 0.0;
    double probeCpuMicros = 0.0;  // engine and simulated device
    double cycleModelledMicros = 0.0;
    double cycleCpuMicros = 0.0;
    // Waiting for a remote on the system's clock with nothing on the clip: CPU time of the whole
    // process against the time waited, and the probes made per second.
    double waitingCpuShare = 0.0;
    double probesPerSecond = 0.0;
    double waitedSeconds = 0.0;
    // From a remote put on the clip to its cycle's start, over connections spread evenly over one
    // probe interval (simulated time).
    double connectToCycleMeanMs = 0.0;
    double connectToCycleMaxMs = 0.0;
    std::uint32_t connections = 0;
    std::uint32_t probeIntervalMs = 0;
};

// Measures every figure of the link on boxes made by 'makeBox'; false (with the benchmark failed)
// when a probe, a cycle or a connection went wrong.
bool MeasureSeries(benchmark::State& state, const std::string& link, const SeriesBoxMaker& makeBox,
                   SeriesFigures& figures);

void PublishSeriesFigures(const SeriesFigures& figures);
// The figures of every link that ran, with the goals they are held against.
void PrintSeriesSummary(std::ostream& out);

}  // namespace zun::bench
