#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zun {

// What the engine drove onto the bus and read back during the last cycle, kept compactly and
// bounded to one cycle's worth, for a Value Change Dump that PulseView or sigrok-cli decode as I2C.
//
// Six signals: SCL and SDA as the programmer drove them, SCL and SDA as it read them back, and SCL
// and SDA of the bus itself, the remote's drive included, which is the pair to decode. The serial
// link records every line call at the monotonic clock's time with the levels after it (a read-back
// level changes only when the program reads it); the bus pair follows from them: the remote's drive
// of the data line during a clock period is what the program read while the clock was high (the
// second reading), shown from the clock's fall that began that bit, where a remote changes its
// output, to the next fall. The USB link records each batch of pin states with its samples: state i
// at the batch's start plus i state periods of the chip's state clock, with sample i, which the
// chip takes just before it applies state i; the bus pair takes the level that state i left, the
// next sample, from state i on.
class BusTrace {
public:
    // Level bits of an event and of a change: the recorded four, then the bus pair.
    static constexpr std::uint8_t kSclDriven = 0x1;
    static constexpr std::uint8_t kSdaDriven = 0x2;
    static constexpr std::uint8_t kSclRead = 0x4;
    static constexpr std::uint8_t kSdaRead = 0x8;
    static constexpr std::uint8_t kScl = 0x10;
    static constexpr std::uint8_t kSda = 0x20;
    static constexpr std::uint8_t kRecordedHigh = 0xF;
    static constexpr std::uint8_t kAllHigh = 0x3F;
    // The most a trace holds; a cycle's worth is well under it (about 1.9 MiB on the serial link,
    // 0.4 MiB on USB). Past it recording stops and the trace says it is cut short.
    static constexpr std::size_t kLimitBytes = std::size_t{6} << 20;

    // The USB pin-state bits of the signals: where the clock, the driven data and the data read back
    // sit in a state and in a sample.
    struct PinBits {
        std::uint8_t clock = 0;
        std::uint8_t dataOut = 0;
        std::uint8_t dataIn = 0;
    };

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }
    // Forgets everything recorded (a new cycle begins); every line idles high.
    void Clear();

    // What a serial line call was: a change of a line the programmer drives, or a reading of the
    // data line or of the clock line.
    enum class LineCall : std::uint8_t {
        Drive = 0,
        ReadData = 1,
        ReadClock = 2,
    };

    // The serial link: one line call at 'nanoseconds', with the four recorded levels after it.
    void RecordLevels(std::uint64_t nanoseconds, std::uint8_t levels, LineCall call = LineCall::Drive)
    {
        if (!enabled_)
            return;
        if (Bytes() + sizeof(std::uint64_t) > kLimitBytes) {
            truncated_ = true;
            return;
        }
        if (events_.empty())
            originNs_ = nanoseconds;
        const std::uint64_t since = nanoseconds > originNs_ ? nanoseconds - originNs_ : 0;
        events_.push_back((since << kEventShift) | (std::uint64_t{static_cast<std::uint8_t>(call)} << 4)
                          | (levels & kRecordedHigh));
    }

    // The USB link: one batch of 'count' states from 'nanoseconds' on, one every 'statePeriodNs',
    // with the 'sampleCount' samples that came back (fewer when the exchange fell short).
    void RecordBatch(std::uint64_t nanoseconds, double statePeriodNs, const PinBits& bits,
                     const std::uint8_t* states, std::uint32_t count, const std::uint8_t* samples,
                     std::uint32_t sampleCount);

    bool Empty() const { return events_.empty() && batches_.empty(); }
    bool Truncated() const { return truncated_; }
    // Memory the recorded cycle occupies.
    std::size_t Bytes() const
    {
        return events_.size() * sizeof(std::uint64_t) + bytes_.size() + batches_.size() * sizeof(Batch);
    }

    // The trace as a Value Change Dump (IEEE 1364): timescale 1 us, time 0 at the first event;
    // signals scl_driven, sda_driven, scl_read, sda_read, scl and sda.
    std::string Vcd() const;

    // Every level change in time order, as the dump holds it: microseconds since the first event,
    // and the six levels from then on.
    struct Change {
        std::uint64_t micros = 0;
        std::uint8_t levels = kAllHigh;
    };
    std::vector<Change> Changes() const;

private:
    // An event: nanoseconds since the first event, shifted past the line call and the levels.
    static constexpr int kEventShift = 6;

    struct Batch {
        std::uint64_t startNs = 0;
        double statePeriodNs = 0;
        std::uint32_t offset = 0;  // of its states in bytes_; its samples follow them
        std::uint32_t count = 0;
        std::uint32_t sampleCount = 0;
        PinBits bits;
    };

    class ChangeList;
    void AddSerialChanges(ChangeList& list) const;
    void AddBatchChanges(ChangeList& list) const;

    bool enabled_ = true;
    bool truncated_ = false;
    std::uint64_t originNs_ = 0;  // the first event's time
    std::vector<std::uint64_t> events_;  // since the first << kEventShift | line call << 4 | levels
    std::vector<Batch> batches_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace zun
