#pragma once

#include "zun/engine/ftdi_driver.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zun {

class TTiming;

// The USB box's pin states, queued as a batch, written in one exchange, and judged from the samples
// that come back, one per state written, each taken just before its state is applied.
//
// Pin-state byte: bit 2 SCL, bit 5 SDA out, bit 6 SDA in, bit 7 the transaction line (low from a
// start condition to the next stop); bits 0 and 4 high, bit 1 low; bits 3 and 6 are inputs.
class PinStateBatch {
public:
    static constexpr int kUnchanged = -1;
    static constexpr std::uint8_t kIdleState = 0xFD;
    static constexpr std::size_t kBufferSize = 65536;
    // States per block of the waveforms.
    static constexpr std::uint32_t kConditionStates = 4;
    static constexpr std::uint32_t kByteStates = 37;

    // What an exchange came to: every sample of the batch arrived, and whether a driver call
    // reported an error (a short count alone is no error of the driver).
    struct Outcome {
        bool complete = false;
        bool driverFailed = false;
        // The first driver call that reported an error, and its status.
        const char* failedCall = "";
        ftdi::Status status = ftdi::kOk;
    };

    // Back to the idle levels with nothing queued or received.
    void Reset();

    void QueuePinState(int clock, int data, int transaction);
    void QueueStart();
    void QueueStop();
    // Eight bits, most significant first, then the acknowledge clock with the data line released
    // (ack 1) or driven low (ack 0).
    void QueueByte(std::uint8_t byte, std::uint8_t ack);

    // Writes the queued states and reads their samples back, waiting on 'readBackTimer' for them.
    // The queue is spent whatever the outcome.
    Outcome Exchange(const ftdi::FunctionTable& driver, ftdi::Handle handle, TTiming& readBackTimer);
    // Drops the queue without an exchange (no device to send it to): no sample came.
    void Drop();

    // The sample rules, applied to the samples of the last exchange. A block is located by its
    // distance from the end of the samples: it began 'distance' samples before the last one came.
    // Start condition: false unless 4 <= distance <= samples; true when the data line read high
    // while clock and data were both high, and low after the host drove it low.
    bool CheckStartSamples(std::uint32_t distance) const;
    // Byte block: byte = 0xFF and ack = 1, then false unless 37 <= distance <= samples; otherwise
    // every bit and the acknowledge are read from the samples taken while the clock was high.
    bool DecodeByte(std::uint32_t distance, std::uint8_t& byte, std::uint8_t& ack) const;

    // The data line (bit 6) and the clock output's pin (bit 2) in the last sample that came, both
    // 1 when none did.
    int LastDataLine() const;
    int LastClockLine() const;

    std::uint8_t CurrentPinState() const { return currentPinState_; }
    std::uint8_t LastSample() const { return lastSample_; }
    std::uint32_t ReceivedSampleCount() const { return receivedSampleCount_; }
    std::uint32_t QueuedStateCount() const { return queuedStateCount_; }
    // The states the last exchange wrote (its queue, spent) and the samples it received.
    const std::uint8_t* WrittenStates() const { return transmitQueue_.data(); }
    std::uint32_t WrittenStateCount() const { return writtenStateCount_; }
    const std::uint8_t* ReceivedSamples() const { return receiveBuffer_.data(); }

private:
    // The wait for the samples of 'written' states: the receive queue's fill level at the end,
    // false when the driver reported an error.
    static bool AwaitSamples(const ftdi::FunctionTable& driver, ftdi::Handle handle, TTiming& readBackTimer,
                             std::uint32_t written, std::uint32_t& received, ftdi::Status& failure);
    // Index of the first sample of a block at 'distance' from the end.
    std::uint32_t BlockStart(std::uint32_t distance) const { return receivedSampleCount_ - distance; }
    // The data line (bit 6) as sample 'index' of the last exchange saw it.
    int DataInSample(std::uint32_t index) const;

    std::uint32_t queuedStateCount_ = 0;
    std::uint32_t writtenStateCount_ = 0;
    std::uint32_t receivedSampleCount_ = 0;
    std::uint8_t currentPinState_ = kIdleState;
    std::uint8_t lastSample_ = kIdleState;
    std::array<std::uint8_t, kBufferSize> receiveBuffer_{};
    std::array<std::uint8_t, kBufferSize> transmitQueue_{};
};

}  // namespace zun
