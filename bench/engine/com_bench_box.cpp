#include "com_bench_box.h"

#include "cycle_settings.h"
#include "zun/engine/com_link.h"
#include "zun/engine/device_table.h"
#include "zun/engine/timing.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace zun::bench {

namespace {

// Writes down each call on the way through, a reading with the answer it got.
class RecordingSerialLines final : public SerialLines {
public:
    RecordingSerialLines(std::unique_ptr<SerialLines> inner, std::vector<PortCall>& calls)
        : inner_(std::move(inner)), calls_(calls)
    {}

    bool SetRts(bool on) override
    {
        calls_.push_back(on ? PortCall::RtsOn : PortCall::RtsOff);
        return inner_->SetRts(on);
    }
    bool SetDtr(bool on) override
    {
        calls_.push_back(on ? PortCall::DtrOn : PortCall::DtrOff);
        return inner_->SetDtr(on);
    }
    bool ReadCts(bool& ok) override
    {
        const bool on = inner_->ReadCts(ok);
        calls_.push_back(on ? PortCall::CtsOn : PortCall::CtsOff);
        return on;
    }
    bool ReadDsr(bool& ok) override
    {
        const bool on = inner_->ReadDsr(ok);
        calls_.push_back(on ? PortCall::DsrOn : PortCall::DsrOff);
        return on;
    }

private:
    std::unique_ptr<SerialLines> inner_;
    std::vector<PortCall>& calls_;
};

}  // namespace

ComBox::ComBox(std::vector<PortCall>* recording) : recording_(recording)
{
    model.SetWriteCycleMicros(kWriteCycleMicros);
}

std::unique_ptr<SerialLines> ComBox::OpenDirect()
{
    return std::make_unique<sim::SimSerialLines>(model, kSerialCallMicros, &counters);
}

SerialPortOpener ComBox::Opener()
{
    return [this](const std::string&, std::string&) -> std::unique_ptr<SerialLines> {
        std::unique_ptr<SerialLines> port = OpenDirect();
        if (recording_ == nullptr)
            return port;
        return std::make_unique<RecordingSerialLines>(std::move(port), *recording_);
    };
}

void ReplayPortCalls(const std::vector<PortCall>& calls, SerialLines& port)
{
    bool ok = true;
    for (const PortCall call : calls) {
        switch (call) {
        case PortCall::RtsOff:
            benchmark::DoNotOptimize(port.SetRts(false));
            break;
        case PortCall::RtsOn:
            benchmark::DoNotOptimize(port.SetRts(true));
            break;
        case PortCall::DtrOff:
            benchmark::DoNotOptimize(port.SetDtr(false));
            break;
        case PortCall::DtrOn:
            benchmark::DoNotOptimize(port.SetDtr(true));
            break;
        case PortCall::CtsOff:
        case PortCall::CtsOn:
            benchmark::DoNotOptimize(port.ReadCts(ok));
            break;
        case PortCall::DsrOff:
        case PortCall::DsrOn:
            benchmark::DoNotOptimize(port.ReadDsr(ok));
            break;
        }
    }
}

PortPlayback::PortPlayback(const std::vector<PortCall>& calls) : recordedCalls_(calls.size())
{
    for (const PortCall call : calls) {
        if (call == PortCall::CtsOff || call == PortCall::CtsOn) {
            readings_.push_back({Line::Cts, call == PortCall::CtsOn});
        } else if (call == PortCall::DsrOff || call == PortCall::DsrOn) {
            readings_.push_back({Line::Dsr, call == PortCall::DsrOn});
        }
    }
}

void PortPlayback::Rewind(sim::SimulatedClock& clock)
{
    clock_ = &clock;
    calls_ = 0;
    nextReading_ = 0;
    departed_ = false;
}

bool PortPlayback::Faithful() const
{
    return !departed_ && calls_ == recordedCalls_ && nextReading_ == readings_.size();
}

bool PlaybackSerialLines::Answer(PortPlayback::Line line, bool& ok)
{
    PortPlayback& p = playback_;
    ++p.calls_;
    p.clock_->SetMicros(p.calls_ * kSerialCallMicros);
    ok = p.nextReading_ < p.readings_.size() && p.readings_[p.nextReading_].line == line;
    if (!ok) {
        p.departed_ = true;
        return false;
    }
    return p.readings_[p.nextReading_++].on;
}

ComCallCosts MeasureComCallCosts()
{
    constexpr std::uint32_t kPage = 0x100;  // a page in the second block: select 0xA2
    constexpr std::uint8_t kMode = 1;
    constexpr std::size_t kPageSize = 16;

    ComBox box;
    TTiming pollTimer(&box.clock);
    ComLink link("SIM", 1, box.Opener(), pollTimer);
    ComCallCosts costs;
    if (!link.Open())
        return costs;

    // A page written and read back with the engine's own transactions, as the cycle runs them.
    const auto calls = [&box] { return box.counters.Total(); };
    std::array<std::uint8_t, kPageSize> page{};
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(i * 0x35);
    std::uint64_t byteCalls = 0;
    std::uint64_t bytes = 0;
    std::uint64_t before = calls();
    link.BusStart();
    costs.perStart = calls() - before;
    link.BusStop();
    costs.perStop = calls() - before - costs.perStart;

    if (!link.SelectForWrite(kPage, kMode))
        return costs;
    before = calls();
    link.WriteBlock(page.data(), page.size(), false);
    byteCalls += calls() - before;
    bytes += page.size();
    link.BusStop();
    box.clock.Advance(kWriteCycleMicros);

    // The verify pass's reading: dummy write, repeated START, read select, the bytes acknowledged
    // by the host but the last, STOP.
    if (!link.SelectForWrite(kPage, kMode) || !link.SelectForRead(kPage, kMode))
        return costs;
    before = calls();
    link.ReadBlock(page.data(), page.size(), false);
    byteCalls += calls() - before;
    bytes += page.size();
    link.ReadFinalByte();
    link.Close();

    costs.perByte = static_cast<double>(byteCalls) / static_cast<double>(bytes);
    return costs;
}

}  // namespace zun::bench
