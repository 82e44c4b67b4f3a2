#pragma once

#include "zun/engine/dynamic_library.h"
#include "zun/engine/ftdi_driver.h"
#include "zun/engine/programmer_link.h"

#include <array>
#include <cstdint>
#include <string>

namespace zun {

// The USB programmer box: an FTDI chip in synchronous bit-bang mode. Each transaction phase is
// composed as a batch of pin states, written in one call, and judged from the samples that come
// back, one per state written, each taken just before its state is applied.
//
// Pin-state byte: bit 2 SCL, bit 5 SDA out, bit 6 SDA in, bit 7 the transaction line (low from a
// start condition to the next stop); bits 0 and 4 high, bit 1 low; bits 3 and 6 are inputs.
class UsbLink final : public ProgrammerLink {
public:
    static constexpr int kUnchanged = -1;
    static constexpr std::uint8_t kIdleState = 0xFD;
    static constexpr std::uint8_t kOutputMask = 0xB7;
    static constexpr std::size_t kBufferSize = 65536;
    static constexpr const char* kDeviceDescription = "USB ZUN-Programmer [v.1.0]";

    UsbLink(std::string libraryName, TTiming& pollTimer, TTiming& readBackTimer);
    ~UsbLink() override;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return handle_ != nullptr; }
    const char* OpenError() const override { return openError_.c_str(); }

    void SetClockLine(int level) override;
    void SetDataLine(int level) override;
    int ReadDataLine() override;
    int ReadClockLine() override;

    bool BusStart() override;
    void BusStop() override;
    void TransferByte(std::uint8_t& byte, std::uint8_t& ack) override;

    bool SelectForWrite(std::uint32_t address, std::uint8_t mode) override;
    bool SelectForRead(std::uint32_t address, std::uint8_t mode) override;
    bool WriteBlock(const std::uint8_t* bytes, std::size_t count, bool final) override;
    bool ReadBlock(std::uint8_t* buffer, std::size_t count, bool final) override;
    void PollWriteCycle(std::uint32_t address, std::uint8_t mode) override;
    void ReadFinalByte() override;

    bool DriverBound() const { return library_.IsLoaded(); }
    std::uint8_t CurrentPinState() const { return currentPinState_; }
    std::uint8_t LastSample() const { return lastSample_; }
    std::uint32_t ReceivedSampleCount() const { return receivedSampleCount_; }
    std::uint32_t QueuedStateCount() const { return queuedStateCount_; }

    // The sample rules, applied to the samples of the last flush. A block is located by its
    // distance from the end of the samples: it began 'distance' samples before the last one came.
    // Start condition: false unless 4 <= distance <= samples; true when the data line read high
    // while clock and data were both high, and low after the host drove it low.
    bool CheckStartSamples(std::uint32_t distance) const;
    // Byte block: byte = 0xFF and ack = 1, then false unless 37 <= distance <= samples; otherwise
    // every bit and the acknowledge are read from the samples taken while the clock was high.
    bool DecodeByte(std::uint32_t distance, std::uint8_t& byte, std::uint8_t& ack) const;

    // (f x 48 / 24, rounded half to even) x 24, never 0: the bit-bang clock divisor for a rate
    // factor f. Values that do not fit the driver's 16-bit divisor are limited to it.
    static std::uint16_t ClockDivisor(double f);

private:
    bool BindDriver();
    void ReleaseDriver();
    void QueuePinState(int clock, int data, int transaction);
    bool FlushPinStates();
    // The wait for the samples of 'written' states: the receive queue's fill level at the end,
    // false when the driver reported an error.
    bool AwaitSamples(std::uint32_t written, std::uint32_t& received);
    void QueueStart();
    void QueueStop();
    void QueueByte(std::uint8_t byte, std::uint8_t ack);
    // Index of the first sample of a block at 'distance' from the end.
    std::uint32_t BlockStart(std::uint32_t distance) const { return receivedSampleCount_ - distance; }
    // The data line (bit 6) as sample 'index' of the last flush saw it.
    int DataInSample(std::uint32_t index) const;

    std::string libraryName_;
    TTiming& readBackTimer_;
    ftdi::Handle handle_ = nullptr;
    std::string openError_;

    std::uint32_t queuedStateCount_ = 0;
    std::uint32_t receivedSampleCount_ = 0;
    std::uint8_t currentPinState_ = kIdleState;
    std::uint8_t lastSample_ = kIdleState;
    std::array<std::uint8_t, kBufferSize> receiveBuffer_{};
    std::array<std::uint8_t, kBufferSize> transmitQueue_{};
    ftdi::FunctionTable driver_;
    DynamicLibrary library_;
};

}  // namespace zun
