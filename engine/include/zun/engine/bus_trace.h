#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zun {

// What the engine drove onto the bus and read back during the last cycle, kept compactly and
// bounded to one cycle's worth, for a Value Change Dump that PulseView or sigrok-cli decode as I2C.
//
// Four signals: SCL and SDA as the programmer drove them, SCL and SDA as it read them back. The
// serial link records every line call at the monotonic clock's time with the levels after it (a
// read-back level changes only when the program reads it). The USB link records each batch of pin
// states with its samples: state i at the batch's start plus i state periods of the chip's state
// clock, with sample i, which the chip takes just before it applies state i.
class BusTrace {
public:
    // Level bits of an event.
    static constexpr std::uint8_t kSclDriven = 0x1;
    static constexpr std::uint8_t kSdaDriven = 0x2;
    static constexpr std::uint8_t kSclRead = 0x4;
    static constexpr std::uint8_t kSdaRead = 0x8;
    static constexpr std::uint8_t kAllHigh = 0xF;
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

    // The serial link: one line call at 'nanoseconds', with the four levels after it.
    void RecordLevels(std::uint64_t nanoseconds, std::uint8_t levels)
    {
        if (!enabled_)
            return;
        if (Bytes() + sizeof(std::uint64_t) > kLimitBytes) {
            truncated_ = true;
            return;
        }
        events_.push_back((nanoseconds << 4) | (levels & kAllHigh));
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
    // signals scl_driven, sda_driven, scl_read and sda_read.
    std::string Vcd() const;

    // Every level change in time order, as the dump holds it: microseconds since the first event,
    // and the four levels from then on.
    struct Change {
        std::uint64_t micros = 0;
        std::uint8_t levels = kAllHigh;
    };
    std::vector<Change> Changes() const;

private:
    struct Batch {
        std::uint64_t startNs = 0;
        double statePeriodNs = 0;
        std::uint32_t offset = 0;  // of its states in bytes_; its samples follow them
        std::uint32_t count = 0;
        std::uint32_t sampleCount = 0;
        PinBits bits;
    };

    bool enabled_ = true;
    bool truncated_ = false;
    std::vector<std::uint64_t> events_;  // nanoseconds << 4 | levels
    std::vector<Batch> batches_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace zun
