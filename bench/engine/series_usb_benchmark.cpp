// A series on the USB link, on the vendor's route and on libftdi1: the probe, waiting for a remote
// and a remote's way to its cycle, each beside the programming cycle itself.

#include "cycle_settings.h"
#include "series_bench.h"
#include "usb_bench_driver.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace zun::bench {

namespace {

// One at a time: the fake driver has one environment.
class UsbSeriesBox final : public SeriesBox {
public:
    explicit UsbSeriesBox(const char* vendorLibrary) : vendorLibrary_(vendorLibrary)
    {
        FakeDriver().Reset(&clip);
        FakeDriver().options.exchangeMicros = kExchangeMicros;
    }
    ~UsbSeriesBox() override { FakeDriver().Reset(nullptr); }
    UsbSeriesBox(const UsbSeriesBox&) = delete;
    UsbSeriesBox& operator=(const UsbSeriesBox&) = delete;

    void Attach(TMemProg& prog) override
    {
        prog.SetClock(&clock);
        prog.SetPortName("USB");
        prog.SetUsbDriverRoutes(Routes(vendorLibrary_));
    }

private:
    const char* vendorLibrary_;
};

void BM_SeriesUsb(benchmark::State& state)
{
    SeriesFigures figures;
    if (MeasureSeries(
            state, "USB", [] { return std::make_unique<UsbSeriesBox>(kFakeDriverPath); }, figures))
        PublishSeriesFigures(figures);
}

void BM_SeriesUsbLibFtdi(benchmark::State& state)
{
    SeriesFigures figures;
    if (MeasureSeries(
            state, "USB libftdi1", [] { return std::make_unique<UsbSeriesBox>(kNoDriverPath); }, figures))
        PublishSeriesFigures(figures);
}

BENCHMARK(BM_SeriesUsb)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesUsbLibFtdi)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace zun::bench
