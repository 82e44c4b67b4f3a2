#include "zun/engine/bus_trace.h"

#include <algorithm>
#include <cmath>

namespace zun {

namespace {

constexpr std::uint64_t kNanosPerMicro = 1000;
constexpr int kSignals = 6;

// The dump's identifiers and names of the six signals, in the order of the level bits.
constexpr char kIdentifiers[kSignals] = {'!', '"', '#', '$', '%', '&'};
constexpr const char* kNames[kSignals] = {"scl_driven", "sda_driven", "scl_read", "sda_read", "scl", "sda"};

constexpr std::uint8_t kReadDataCall = 1;
constexpr std::uint8_t kReadClockCall = 2;

std::uint8_t Level(bool high, std::uint8_t bit)
{
    return high ? bit : std::uint8_t{0};
}

std::uint8_t BatchLevels(const BusTrace::PinBits& bits, std::uint8_t state, std::uint8_t sample)
{
    return static_cast<std::uint8_t>(Level((state & bits.clock) != 0, BusTrace::kSclDriven)
                                     | Level((state & bits.dataOut) != 0, BusTrace::kSdaDriven)
                                     | Level((sample & bits.clock) != 0, BusTrace::kSclRead)
                                     | Level((sample & bits.dataIn) != 0, BusTrace::kSdaRead));
}

// The remote's drive of the data line (1 released, 0 pulling low) as the serial link's readings
// show it, per bit: from one fall of the clock to the next, as a remote changes its output only
// while the clock is low. A bit's drive is the last reading taken while the clock was high, else
// the last while it was low; a reading taken while the programmer itself held the line low says
// nothing of the remote, which counts as released.
class RemoteDataDrive {
public:
    void Clock(std::uint8_t levels)
    {
        const bool clockHigh = (levels & BusTrace::kSclDriven) != 0;
        if (clockWasHigh_ && !clockHigh)
            bits_.emplace_back();
        clockWasHigh_ = clockHigh;
    }
    void Reading(std::uint8_t levels)
    {
        if ((levels & BusTrace::kSdaDriven) == 0)
            return;
        const auto level = static_cast<std::int8_t>((levels & BusTrace::kSdaRead) != 0 ? 1 : 0);
        (clockWasHigh_ ? bits_.back().high : bits_.back().low) = level;
    }
    // The drive during bit 'index', counting the falls of the clock.
    bool Released(std::size_t index) const
    {
        const Bit& bit = bits_[index];
        return (bit.high >= 0 ? bit.high : bit.low) != 0;
    }

private:
    struct Bit {
        std::int8_t high = -1;
        std::int8_t low = -1;
    };
    std::vector<Bit> bits_ = std::vector<Bit>(1);
    bool clockWasHigh_ = true;  // the bus idles high before the first call
};

}  // namespace

// Turns timed levels into changes at whole microseconds. Two changes that fall into one microsecond
// keep their order a microsecond apart, so that no pulse of the bus is lost to the rounding.
class BusTrace::ChangeList {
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

    std::vector<Change> Take() { return std::move(changes_); }

private:
    std::uint64_t originNs_;
    std::vector<Change> changes_;
};

void BusTrace::Clear()
{
    events_.clear();
    batches_.clear();
    bytes_.clear();
    originNs_ = 0;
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

// The recorded levels with the bus pair: the programmer's drive of each line, the data line pulled
// low wherever the remote drove it low (RemoteDataDrive), the clock line low wherever it read low
// while driven high, from that line's last change.
void BusTrace::AddSerialChanges(ChangeList& list) const
{
    RemoteDataDrive data;
    for (const std::uint64_t event : events_) {
        const auto levels = static_cast<std::uint8_t>(event & kRecordedHigh);
        data.Clock(levels);
        if (((event >> 4) & 3) == kReadDataCall)
            data.Reading(levels);
    }
    // The clock held low by the remote, per stretch of the programmer's drive: the readings of the
    // clock line while it was driven high.
    std::vector<std::uint64_t> clockHeldLow;  // the indices of the events that begin such a stretch
    std::size_t stretchStart = 0;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const auto levels = static_cast<std::uint8_t>(events_[i] & kRecordedHigh);
        if (i > 0 && ((levels ^ events_[i - 1]) & kSclDriven) != 0)
            stretchStart = i;
        const bool reading = ((events_[i] >> 4) & 3) == kReadClockCall;
        if (reading && (levels & kSclDriven) != 0 && (levels & kSclRead) == 0
            && (clockHeldLow.empty() || clockHeldLow.back() != stretchStart))
            clockHeldLow.push_back(stretchStart);
    }

    std::size_t bit = 0;
    std::size_t held = 0;
    bool clockHeld = false;
    std::uint8_t previous = kRecordedHigh;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const auto levels = static_cast<std::uint8_t>(events_[i] & kRecordedHigh);
        if ((previous & kSclDriven) != 0 && (levels & kSclDriven) == 0)
            ++bit;
        if (i == 0 || ((levels ^ previous) & kSclDriven) != 0) {
            clockHeld = held < clockHeldLow.size() && clockHeldLow[held] == i;
            if (clockHeld)
                ++held;
        }
        previous = levels;
        const bool scl = (levels & kSclDriven) != 0 && !clockHeld;
        const bool sda = (levels & kSdaDriven) != 0 && data.Released(bit);
        list.Add(originNs_ + (events_[i] >> kEventShift),
                 static_cast<std::uint8_t>(levels | Level(scl, kScl) | Level(sda, kSda)));
    }
}

// The recorded levels of each state with its sample, and the bus pair as the state left it: the
// next sample, which the chip takes before it applies the next state (for a batch's last state the
// first sample of the next batch). Where no sample shows it (after the cycle's last state, or after
// a short exchange), the programmer's drive, the data line still held low where the remote was
// last seen pulling it.
void BusTrace::AddBatchChanges(ChangeList& list) const
{
    // The read-back levels hold between samples; a state whose sample did not come keeps the last.
    std::uint8_t lastSample = 0xFF;
    bool remotePullsData = false;
    for (std::size_t b = 0; b < batches_.size(); ++b) {
        const Batch& batch = batches_[b];
        const std::uint8_t* states = bytes_.data() + batch.offset;
        const std::uint8_t* samples = states + batch.count;
        const Batch* next =
            b + 1 < batches_.size() && batches_[b + 1].sampleCount > 0 ? &batches_[b + 1] : nullptr;
        for (std::uint32_t i = 0; i < batch.count; ++i) {
            if (i < batch.sampleCount) {
                lastSample = samples[i];
                // Sample i shows the bus as state i - 1 left it.
                if (i > 0 && (states[i - 1] & batch.bits.dataOut) != 0)
                    remotePullsData = (lastSample & batch.bits.dataIn) == 0;
            }
            std::uint8_t levels = BatchLevels(batch.bits, states[i], lastSample);
            const std::uint8_t* after = nullptr;
            if (i + 1 < batch.sampleCount)
                after = &samples[i + 1];
            else if (i + 1 == batch.count && next != nullptr)
                after = bytes_.data() + next->offset + next->count;
            const bool scl =
                after != nullptr ? (*after & batch.bits.clock) != 0 : (states[i] & batch.bits.clock) != 0;
            const bool sda = after != nullptr ? (*after & batch.bits.dataIn) != 0
                                              : (states[i] & batch.bits.dataOut) != 0 && !remotePullsData;
            levels = static_cast<std::uint8_t>(levels | Level(scl, kScl) | Level(sda, kSda));
            const auto at = batch.startNs + static_cast<std::uint64_t>(std::llround(i * batch.statePeriodNs));
            list.Add(at, levels);
        }
    }
}

std::vector<BusTrace::Change> BusTrace::Changes() const
{
    std::uint64_t origin = 0;
    if (!events_.empty())
        origin = originNs_;
    else if (!batches_.empty())
        origin = batches_.front().startNs;
    ChangeList list(origin);
    list.Add(origin, kAllHigh);
    AddSerialChanges(list);
    AddBatchChanges(list);
    return list.Take();
}

std::string BusTrace::Vcd() const
{
    std::string out;
    out += "$comment ZUN Programmer bus trace";
    if (truncated_)
        out += " (cut short: the cycle exceeded the trace's size)";
    out += " $end\n$timescale 1 us $end\n$scope module programmer $end\n";
    for (int s = 0; s < kSignals; ++s) {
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
        for (int s = 0; s < kSignals; ++s) {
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
