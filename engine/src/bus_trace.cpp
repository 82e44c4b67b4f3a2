#include "zun/engine/bus_trace.h"

#include <algorithm>
#include <cmath>

namespace zun {

namespace {

constexpr std::uint64_t kNanosPerMicro = 1000;

// The dump's identifiers of the four signals, in the order of the level bits.
constexpr char kIdentifiers[] = {'!', '"', '#', '$'};
constexpr const char* kNames[] = {"scl_driven", "sda_driven", "scl_read", "sda_read"};

// Turns timed levels into changes at whole microseconds. Two changes that fall into one microsecond
// keep their order a microsecond apart, so that no pulse of the bus is lost to the rounding.
class ChangeList {
public:
    explicit ChangeList(std::uint64_t originNs) : originNs_(originNs) {}

    void Add(std::uint64_t nanoseconds, std::uint8_t levels)
    {
        if (!changes_.empty() && levels == changes_.back().levels)
            return;
        std::uint64_t micros = (nanoseconds > originNs_ ? nanoseconds - originNs_ : 0) / kNanosPerMicro;
        if (!changes_.empty())
            micros = std::max(micros, changes_.back().micros + 1);
        changes_.push_back({micros, levels});
    }

    std::vector<BusTrace::Change> Take() { return std::move(changes_); }

private:
    std::uint64_t originNs_;
    std::vector<BusTrace::Change> changes_;
};

std::uint8_t BatchLevels(const BusTrace::PinBits& bits, std::uint8_t state, std::uint8_t sample)
{
    std::uint8_t levels = 0;
    if ((state & bits.clock) != 0)
        levels |= BusTrace::kSclDriven;
    if ((state & bits.dataOut) != 0)
        levels |= BusTrace::kSdaDriven;
    if ((sample & bits.clock) != 0)
        levels |= BusTrace::kSclRead;
    if ((sample & bits.dataIn) != 0)
        levels |= BusTrace::kSdaRead;
    return levels;
}

}  // namespace

void BusTrace::Clear()
{
    events_.clear();
    batches_.clear();
    bytes_.clear();
    truncated_ = false;
}

void BusTrace::RecordBatch(std::uint64_t nanoseconds, double statePeriodNs, const PinBits& bits,
                           const std::uint8_t* states, std::uint32_t count, const std::uint8_t* samples,
                           std::uint32_t sampleCount)
{
    if (!enabled_ || count == 0)
        return;
    sampleCount = std::min(sampleCount, count);
    if (Bytes() + sizeof(Batch) + count + sampleCount > kLimitBytes) {
        truncated_ = true;
        return;
    }
    // A batch cannot begin before the previous one has been clocked out.
    if (!batches_.empty()) {
        const Batch& last = batches_.back();
        const auto lastEnd =
            last.startNs + static_cast<std::uint64_t>(std::llround(last.count * last.statePeriodNs));
        nanoseconds = std::max(nanoseconds, lastEnd);
    }
    Batch batch;
    batch.startNs = nanoseconds;
    batch.statePeriodNs = statePeriodNs;
    batch.offset = static_cast<std::uint32_t>(bytes_.size());
    batch.count = count;
    batch.sampleCount = sampleCount;
    batch.bits = bits;
    bytes_.insert(bytes_.end(), states, states + count);
    bytes_.insert(bytes_.end(), samples, samples + sampleCount);
    batches_.push_back(batch);
}

std::vector<BusTrace::Change> BusTrace::Changes() const
{
    std::uint64_t origin = 0;
    if (!events_.empty())
        origin = events_.front() >> 4;
    else if (!batches_.empty())
        origin = batches_.front().startNs;
    ChangeList list(origin);
    list.Add(origin, kAllHigh);
    for (const std::uint64_t event : events_)
        list.Add(event >> 4, static_cast<std::uint8_t>(event & kAllHigh));
    // The read-back levels hold between samples; a state whose sample did not come keeps the last.
    std::uint8_t lastSample = 0xFF;
    for (const Batch& batch : batches_) {
        const std::uint8_t* states = bytes_.data() + batch.offset;
        const std::uint8_t* samples = states + batch.count;
        for (std::uint32_t i = 0; i < batch.count; ++i) {
            if (i < batch.sampleCount)
                lastSample = samples[i];
            const auto at = batch.startNs + static_cast<std::uint64_t>(std::llround(i * batch.statePeriodNs));
            list.Add(at, BatchLevels(batch.bits, states[i], lastSample));
        }
    }
    return list.Take();
}

std::string BusTrace::Vcd() const
{
    std::string out;
    out += "$comment ZUN Programmer bus trace";
    if (truncated_)
        out += " (cut short: the cycle exceeded the trace's size)";
    out += " $end\n$timescale 1 us $end\n$scope module programmer $end\n";
    for (int s = 0; s < 4; ++s) {
        out += "$var wire 1 ";
        out += kIdentifiers[s];
        out += ' ';
        out += kNames[s];
        out += " $end\n";
    }
    out += "$upscope $end\n$enddefinitions $end\n";
    const std::vector<Change> changes = Changes();
    std::uint8_t previous = 0;
    bool first = true;
    for (const Change& change : changes) {
        out += '#';
        out += std::to_string(change.micros);
        out += '\n';
        if (first)
            out += "$dumpvars\n";
        for (int s = 0; s < 4; ++s) {
            const std::uint8_t bit = static_cast<std::uint8_t>(1u << s);
            if (first || ((change.levels ^ previous) & bit) != 0) {
                out += (change.levels & bit) != 0 ? '1' : '0';
                out += kIdentifiers[s];
                out += '\n';
            }
        }
        if (first)
            out += "$end\n";
        previous = change.levels;
        first = false;
    }
    // One more time stamp after the last change, so that a viewer shows the final levels.
    if (!changes.empty())
        out += '#' + std::to_string(changes.back().micros + 10) + '\n';
    return out;
}

}  // namespace zun
