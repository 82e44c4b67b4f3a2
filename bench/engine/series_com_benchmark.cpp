// A series on the COM link: the probe, waiting for a remote and a remote's way to its cycle, each
// beside the programming cycle itself.

#include "cycle_settings.h"
#include "series_bench.h"
#include "zun/engine/serial_lines.h"
#include "zun/engine/sim/sim_serial_lines.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace zun::bench {

namespace {

class ComSeriesBox final : public SeriesBox {
public:
    void Attach(TMemProg& prog) override
    {
        prog.SetClock(&clock);
        prog.SetPortName("COM1");  // the box answers whatever port is opened
        prog.SetSerialPortOpener([this](const std::string&, std::string&) -> std::unique_ptr<SerialLines> {
            return std::make_unique<sim::SimSerialLines>(clip, kSerialCallMicros);
        });
    }
};

void BM_SeriesCom(benchmark::State& state)
{
    SeriesFigures figures;
    if (MeasureSeries(
            state, "COM", [] { return std::make_unique<ComSeriesBox>(); }, figures))
        PublishSeriesFigures(figures);
}

BENCHMARK(BM_SeriesCom)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace zun::bench
