#include "zun/engine/pin_state_batch.h"

#include "zun/engine/timing.h"

#include <algorithm>

namespace zun {

namespace {

// Pin-state bits of the programmer box.
constexpr std::uint8_t kPinHigh0 = 0x01;  // held high
constexpr std::uint8_t kPinLow1 = 0x02;  // held low
constexpr std::uint8_t kPinClock = 0x04;  // SCL; read back as the clock line
constexpr std::uint8_t kPinUnused3 = 0x08;  // input, written as 1
constexpr std::uint8_t kPinHigh4 = 0x10;  // held high
constexpr std::uint8_t kPinDataOut = 0x20;  // SDA driven by the host
constexpr std::uint8_t kPinDataIn = 0x40;  // SDA as the bus carries it; input, written as 1
constexpr std::uint8_t kPinTransaction = 0x80;  // low from a start condition to the next stop

constexpr int kDataInBit = 6;
constexpr int kClockBit = 2;

// How long an exchange waits for the samples of its batch before it takes what has come.
constexpr std::uint32_t kReadBackWindowMs = 7000;

constexpr std::uint8_t kLastSampleNone = 0xFF;

// Within a byte block: bit 7 - k is sampled with the clock high at 3 + 4k, the acknowledge at 35
// (one state after the state that raised the clock, since each sample precedes its state).
constexpr std::uint32_t kFirstBitSample = 3;
constexpr std::uint32_t kAckSample = 35;
// Within a start block: the data line with clock and data high, then after data went low.
constexpr std::uint32_t kStartFreeSample = 2;
constexpr std::uint32_t kStartLowSample = 3;

}  // namespace

void PinStateBatch::Reset()
{
    queuedStateCount_ = 0;
    writtenStateCount_ = 0;
    receivedSampleCount_ = 0;
    currentPinState_ = kIdleState;
    lastSample_ = kIdleState;
}

void PinStateBatch::QueuePinState(int clock, int data, int transaction)
{
    std::uint8_t state = currentPinState_ | kPinUnused3 | kPinDataIn;
    const auto apply = [&state](int level, std::uint8_t bit) {
        if (level == kUnchanged)
            return;
        state = static_cast<std::uint8_t>(level != 0 ? state | bit : state & ~bit);
    };
    apply(clock, kPinClock);
    apply(data, kPinDataOut);
    apply(transaction, kPinTransaction);
    state = static_cast<std::uint8_t>((state | kPinHigh0 | kPinHigh4) & ~kPinLow1);
    currentPinState_ = state;
    // The largest batch the engine builds is 4740 states; a state past the queue's end is never
    // written over memory, and the exchange then reports fewer samples than the batch needs.
    if (queuedStateCount_ < kBufferSize)
        transmitQueue_[queuedStateCount_++] = state;
}

void PinStateBatch::QueueStart()
{
    QueuePinState(kUnchanged, 1, 0);  // data released, the transaction begins
    QueuePinState(1, kUnchanged, kUnchanged);
    QueuePinState(kUnchanged, 0, kUnchanged);  // data falls while the clock is high: START
    QueuePinState(0, kUnchanged, kUnchanged);
}

void PinStateBatch::QueueStop()
{
    QueuePinState(0, kUnchanged, 1);
    QueuePinState(kUnchanged, 0, kUnchanged);
    QueuePinState(1, kUnchanged, kUnchanged);
    QueuePinState(kUnchanged, 1, kUnchanged);  // data rises while the clock is high: STOP
}

void PinStateBatch::QueueByte(std::uint8_t byte, std::uint8_t ack)
{
    const auto clockBit = [this](int level) {
        QueuePinState(0, kUnchanged, kUnchanged);
        QueuePinState(kUnchanged, level, kUnchanged);
        QueuePinState(1, kUnchanged, kUnchanged);
        QueuePinState(1, kUnchanged, kUnchanged);  // clock held high: the sample is taken here
    };
    for (int bit = 7; bit >= 0; --bit)
        clockBit((byte >> bit) & 1);
    clockBit(ack == 1 ? 1 : 0);
    QueuePinState(0, kUnchanged, kUnchanged);
}

void PinStateBatch::Drop()
{
    queuedStateCount_ = 0;
    lastSample_ = kLastSampleNone;
}

PinStateBatch::Outcome PinStateBatch::Exchange(const ftdi::FunctionTable& driver, ftdi::Handle handle,
                                               TTiming& readBackTimer)
{
    const std::uint32_t queued = queuedStateCount_;
    queuedStateCount_ = 0;  // the queue is spent by this exchange whatever its result
    writtenStateCount_ = 0;
    Outcome outcome;
    const auto noteFailure = [&outcome](const char* call, ftdi::Status status) {
        if (!outcome.driverFailed) {
            outcome.failedCall = call;
            outcome.status = status;
        }
        outcome.driverFailed = true;
    };
    bool complete = true;
    std::uint32_t written = 0;
    const ftdi::Status writeStatus = driver.FT_Write(handle, transmitQueue_.data(), queued, &written);
    if (writeStatus != ftdi::kOk)
        noteFailure("FT_Write", writeStatus);
    if (writeStatus != ftdi::kOk || written < queued)
        complete = false;
    written = std::min(written, queued);  // a driver never sends more than it was given
    writtenStateCount_ = written;

    std::uint32_t received = 0;
    ftdi::Status queueStatus = ftdi::kOk;
    if (!AwaitSamples(driver, handle, readBackTimer, written, received, queueStatus)) {
        noteFailure("FT_GetQueueStatus", queueStatus);
        complete = false;
    }

    const auto wanted = static_cast<std::uint32_t>(std::min<std::size_t>(received, kBufferSize));
    std::uint32_t read = 0;
    const ftdi::Status readStatus = driver.FT_Read(handle, receiveBuffer_.data(), wanted, &read);
    read = std::min(read, wanted);
    receivedSampleCount_ = read;
    if (readStatus != ftdi::kOk)
        noteFailure("FT_Read", readStatus);
    if (readStatus != ftdi::kOk || read < wanted || read < queued)
        complete = false;

    if (read > 0) {
        lastSample_ = receiveBuffer_[read - 1];
    } else if (queued > 0) {
        lastSample_ = kLastSampleNone;
    }
    outcome.complete = complete;
    return outcome;
}

bool PinStateBatch::AwaitSamples(const ftdi::FunctionTable& driver, ftdi::Handle handle,
                                 TTiming& readBackTimer, std::uint32_t written, std::uint32_t& received,
                                 ftdi::Status& failure)
{
    readBackTimer.Start(kReadBackWindowMs);
    ftdi::Status status = ftdi::kOk;
    bool expired = false;
    do {
        status = driver.FT_GetQueueStatus(handle, &received);
        expired = readBackTimer.Expired();
    } while (status == ftdi::kOk && received < written && !expired);
    // Samples that came in while the timer ran out still count.
    if (expired)
        status = driver.FT_GetQueueStatus(handle, &received);
    failure = status;
    return status == ftdi::kOk;
}

int PinStateBatch::DataInSample(std::uint32_t index) const
{
    return (receiveBuffer_[index] >> kDataInBit) & 1;
}

int PinStateBatch::LastDataLine() const
{
    return (lastSample_ >> kDataInBit) & 1;
}

// No separate clock input exists: the clock output's own pin shows the bus level.
int PinStateBatch::LastClockLine() const
{
    return (lastSample_ >> kClockBit) & 1;
}

bool PinStateBatch::CheckStartSamples(std::uint32_t distance) const
{
    if (distance < kConditionStates || distance > receivedSampleCount_)
        return false;
    const std::uint32_t s = BlockStart(distance);
    return DataInSample(s + kStartFreeSample) == 1 && DataInSample(s + kStartLowSample) == 0;
}

bool PinStateBatch::DecodeByte(std::uint32_t distance, std::uint8_t& byte, std::uint8_t& ack) const
{
    byte = 0xFF;
    ack = 1;
    if (distance < kByteStates || distance > receivedSampleCount_)
        return false;
    const std::uint32_t s = BlockStart(distance);
    for (std::uint32_t k = 0; k < 8; ++k) {
        if (DataInSample(s + kFirstBitSample + 4 * k) == 0) {
            byte = static_cast<std::uint8_t>(byte & ~(1u << (7 - k)));
        }
    }
    if (DataInSample(s + kAckSample) == 0)
        ack = 0;
    return true;
}

}  // namespace zun
