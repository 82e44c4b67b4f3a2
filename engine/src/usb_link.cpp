#include "zun/engine/usb_link.h"

#include "zun/engine/device_table.h"
#include "zun/engine/timing.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zun {

namespace {

// Pin-state bits of the programmer box.
constexpr std::uint8_t kPinHigh0 = 0x01;       // held high
constexpr std::uint8_t kPinLow1 = 0x02;        // held low
constexpr std::uint8_t kPinClock = 0x04;       // SCL; read back as the clock line
constexpr std::uint8_t kPinUnused3 = 0x08;     // input, written as 1
constexpr std::uint8_t kPinHigh4 = 0x10;       // held high
constexpr std::uint8_t kPinDataOut = 0x20;     // SDA driven by the host
constexpr std::uint8_t kPinDataIn = 0x40;      // SDA as the bus carries it; input, written as 1
constexpr std::uint8_t kPinTransaction = 0x80; // low from a start condition to the next stop

constexpr int kDataInBit = 6;
constexpr int kClockBit = 2;

// Bit-bang masks: every pin an input while the latch takes the idle levels at open; the mask that
// goes with the reset of the bit mode at close.
constexpr std::uint8_t kAllInputsMask = 0x00;
constexpr std::uint8_t kCloseMask = 0x15;

// Driver settings at open.
// Purge mask 4 is what the box has always been opened with, although the driver's purge bits are 1
// (receive queue) and 2 (transmit queue); the result of the purge is not looked at either way.
constexpr std::uint32_t kPurgeMaskAtOpen = 4;
constexpr std::uint32_t kUsbTransferSize = 40960;
constexpr std::uint32_t kDriverTimeoutMs = 5000;
constexpr std::uint8_t kLatencyTimerMs = 1;
constexpr double kClockRateFactor = 2.0;

// How long a flush waits for the samples of its batch before it takes what has come.
constexpr std::uint32_t kReadBackWindowMs = 7000;

constexpr std::uint8_t kLastSampleNone = 0xFF;

// States per block of the waveforms below.
constexpr std::uint32_t kConditionStates = 4;
constexpr std::uint32_t kByteStates = 37;
// Within a byte block: bit 7 - k is sampled with the clock high at 3 + 4k, the acknowledge at 35
// (one state after the state that raised the clock, since each sample precedes its state).
constexpr std::uint32_t kFirstBitSample = 3;
constexpr std::uint32_t kAckSample = 35;
// Within a start block: the data line with clock and data high, then after data went low.
constexpr std::uint32_t kStartFreeSample = 2;
constexpr std::uint32_t kStartLowSample = 3;

template <typename Function>
bool BindEntry(const DynamicLibrary& library, const char* name, Function& entry) {
    void* address = library.Resolve(name);
    if (address == nullptr) return false;
    // The loader hands out an untyped address; the declared signature is the vendor's.
    entry = reinterpret_cast<Function>(address);
    return true;
}

}  // namespace

UsbLink::UsbLink(std::string libraryName, TTiming& pollTimer, TTiming& readBackTimer)
    : ProgrammerLink(pollTimer), libraryName_(std::move(libraryName)), readBackTimer_(readBackTimer) {}

// The device is closed and the library released if the owner drops the link while it is open.
UsbLink::~UsbLink() {
    Close();
    ReleaseDriver();
}

std::uint16_t UsbLink::ClockDivisor(double f) {
    constexpr double kLargestDivisor = 65520.0;  // the largest multiple of 24 in 16 bits
    const double steps = std::nearbyint(f * 48.0 / 24.0);  // the default rounding: half to even
    const double divisor = steps * 24.0;
    if (!(divisor > 0.0)) return 24;  // 0, negative factors and NaN
    return static_cast<std::uint16_t>(std::min(divisor, kLargestDivisor));
}

// ---- Driver library -------------------------------------------------------------------------

bool UsbLink::BindDriver() {
    std::string reason;
    if (!library_.Load(libraryName_, reason)) {
        driver_ = ftdi::FunctionTable{};
        openError_ = "cannot load the USB driver library " + libraryName_ + ": " + reason;
        return false;
    }
    ftdi::FunctionTable table;
    const char* missing = nullptr;
    const auto bind = [&](const char* name, auto& entry) {
        if (missing == nullptr && !BindEntry(library_, name, entry)) missing = name;
    };
    bind("FT_OpenEx", table.FT_OpenEx);
    bind("FT_Close", table.FT_Close);
    bind("FT_Read", table.FT_Read);
    bind("FT_Write", table.FT_Write);
    bind("FT_SetDivisor", table.FT_SetDivisor);
    bind("FT_Purge", table.FT_Purge);
    bind("FT_SetTimeouts", table.FT_SetTimeouts);
    bind("FT_GetQueueStatus", table.FT_GetQueueStatus);
    bind("FT_SetLatencyTimer", table.FT_SetLatencyTimer);
    bind("FT_SetBitMode", table.FT_SetBitMode);
    bind("FT_SetUSBParameters", table.FT_SetUSBParameters);
    if (missing != nullptr) {
        ReleaseDriver();
        openError_ = "the USB driver library " + libraryName_ + " lacks the function " + missing;
        return false;
    }
    driver_ = table;
    return true;
}

void UsbLink::ReleaseDriver() {
    driver_ = ftdi::FunctionTable{};
    library_.Unload();
}

// ---- Link ----------------------------------------------------------------------------------

bool UsbLink::Open() {
    if (IsOpen()) return true;
    queuedStateCount_ = 0;
    receivedSampleCount_ = 0;
    currentPinState_ = kIdleState;
    lastSample_ = kIdleState;
    openError_.clear();
    ClearFailure();

    if (!BindDriver()) {
        handle_ = nullptr;
        return false;
    }
    std::string description = kDeviceDescription;  // the driver takes a non-const pointer
    ftdi::Handle device = nullptr;
    const ftdi::Status status =
        driver_.FT_OpenEx(description.data(), ftdi::kOpenByDescription, &device);
    if (status != ftdi::kOk || device == nullptr) {
        handle_ = nullptr;
        openError_ = std::string("no USB device \"") + kDeviceDescription + "\" (driver status " +
                     std::to_string(status) + ")";
        ReleaseDriver();
        return false;
    }
    handle_ = device;

    // The results of the settings below are not checked: a box that does not take them shows it
    // on the bus, where bus recovery or an unacknowledged byte ends the cycle.
    driver_.FT_Purge(handle_, kPurgeMaskAtOpen);
    driver_.FT_SetUSBParameters(handle_, kUsbTransferSize, kUsbTransferSize);
    driver_.FT_SetTimeouts(handle_, kDriverTimeoutMs, kDriverTimeoutMs);
    // With every pin an input, one exchange loads the output latch with the idle levels, so the
    // outputs come up with clock and data released rather than pulling the bus low for a moment.
    driver_.FT_SetBitMode(handle_, kAllInputsMask, ftdi::kBitModeSyncBitBang);
    QueuePinState(1, 1, 1);
    FlushPinStates();
    driver_.FT_SetBitMode(handle_, kOutputMask, ftdi::kBitModeSyncBitBang);
    driver_.FT_SetDivisor(handle_, ClockDivisor(kClockRateFactor));
    driver_.FT_SetLatencyTimer(handle_, kLatencyTimerMs);
    return true;
}

void UsbLink::Close() {
    if (!IsOpen()) return;
    // Errors are not checked: the device is given up and the library released whatever they say.
    driver_.FT_SetBitMode(handle_, kCloseMask, ftdi::kBitModeReset);
    driver_.FT_Close(handle_);
    handle_ = nullptr;
    ReleaseDriver();
}

// ---- Pin states and the exchange --------------------------------------------------------------

void UsbLink::QueuePinState(int clock, int data, int transaction) {
    std::uint8_t state = currentPinState_ | kPinUnused3 | kPinDataIn;
    const auto apply = [&state](int level, std::uint8_t bit) {
        if (level == kUnchanged) return;
        state = static_cast<std::uint8_t>(level != 0 ? state | bit : state & ~bit);
    };
    apply(clock, kPinClock);
    apply(data, kPinDataOut);
    apply(transaction, kPinTransaction);
    state = static_cast<std::uint8_t>((state | kPinHigh0 | kPinHigh4) & ~kPinLow1);
    currentPinState_ = state;
    // The largest batch the engine builds is 4740 states; a state past the queue's end is never
    // written over memory, and the flush then reports fewer samples than the batch needs.
    if (queuedStateCount_ < kBufferSize) transmitQueue_[queuedStateCount_++] = state;
}

bool UsbLink::FlushPinStates() {
    const std::uint32_t queued = queuedStateCount_;
    queuedStateCount_ = 0;  // the queue is spent by this exchange whatever its result
    if (!IsOpen()) {
        lastSample_ = kLastSampleNone;
        return false;
    }
    bool ok = true;
    std::uint32_t written = 0;
    const ftdi::Status writeStatus =
        driver_.FT_Write(handle_, transmitQueue_.data(), queued, &written);
    if (writeStatus != ftdi::kOk) MarkFailed();
    if (writeStatus != ftdi::kOk || written < queued) ok = false;
    written = std::min(written, queued);  // a driver never sends more than it was given

    std::uint32_t received = 0;
    if (!AwaitSamples(written, received)) {
        MarkFailed();
        ok = false;
    }

    const auto wanted = static_cast<std::uint32_t>(std::min<std::size_t>(received, kBufferSize));
    std::uint32_t read = 0;
    const ftdi::Status readStatus = driver_.FT_Read(handle_, receiveBuffer_.data(), wanted, &read);
    read = std::min(read, wanted);
    receivedSampleCount_ = read;
    if (readStatus != ftdi::kOk) MarkFailed();
    if (readStatus != ftdi::kOk || read < wanted || read < queued) ok = false;

    if (read > 0) {
        lastSample_ = receiveBuffer_[read - 1];
    } else if (queued > 0) {
        lastSample_ = kLastSampleNone;
    }
    // After a failed driver call no batch is judged on its samples: the device's state is unknown.
    return ok && !Failed();
}

bool UsbLink::AwaitSamples(std::uint32_t written, std::uint32_t& received) {
    readBackTimer_.Start(kReadBackWindowMs);
    ftdi::Status status = ftdi::kOk;
    bool expired = false;
    do {
        status = driver_.FT_GetQueueStatus(handle_, &received);
        expired = readBackTimer_.Expired();
    } while (status == ftdi::kOk && received < written && !expired);
    // Samples that came in while the timer ran out still count.
    if (expired) status = driver_.FT_GetQueueStatus(handle_, &received);
    return status == ftdi::kOk;
}

// ---- Waveforms ----------------------------------------------------------------------------------

void UsbLink::QueueStart() {
    QueuePinState(kUnchanged, 1, 0);  // data released, the transaction begins
    QueuePinState(1, kUnchanged, kUnchanged);
    QueuePinState(kUnchanged, 0, kUnchanged);  // data falls while the clock is high: START
    QueuePinState(0, kUnchanged, kUnchanged);
}

void UsbLink::QueueStop() {
    QueuePinState(0, kUnchanged, 1);
    QueuePinState(kUnchanged, 0, kUnchanged);
    QueuePinState(1, kUnchanged, kUnchanged);
    QueuePinState(kUnchanged, 1, kUnchanged);  // data rises while the clock is high: STOP
}

void UsbLink::QueueByte(std::uint8_t byte, std::uint8_t ack) {
    const auto clockBit = [this](int level) {
        QueuePinState(0, kUnchanged, kUnchanged);
        QueuePinState(kUnchanged, level, kUnchanged);
        QueuePinState(1, kUnchanged, kUnchanged);
        QueuePinState(1, kUnchanged, kUnchanged);  // clock held high: the sample is taken here
    };
    for (int bit = 7; bit >= 0; --bit) clockBit((byte >> bit) & 1);
    clockBit(ack == 1 ? 1 : 0);
    QueuePinState(0, kUnchanged, kUnchanged);
}

// ---- Sample rules -------------------------------------------------------------------------------

int UsbLink::DataInSample(std::uint32_t index) const {
    return (receiveBuffer_[index] >> kDataInBit) & 1;
}

bool UsbLink::CheckStartSamples(std::uint32_t distance) const {
    if (distance < kConditionStates || distance > receivedSampleCount_) return false;
    const std::uint32_t s = BlockStart(distance);
    return DataInSample(s + kStartFreeSample) == 1 && DataInSample(s + kStartLowSample) == 0;
}

bool UsbLink::DecodeByte(std::uint32_t distance, std::uint8_t& byte, std::uint8_t& ack) const {
    byte = 0xFF;
    ack = 1;
    if (distance < kByteStates || distance > receivedSampleCount_) return false;
    const std::uint32_t s = BlockStart(distance);
    for (std::uint32_t k = 0; k < 8; ++k) {
        if (DataInSample(s + kFirstBitSample + 4 * k) == 0) {
            byte = static_cast<std::uint8_t>(byte & ~(1u << (7 - k)));
        }
    }
    if (DataInSample(s + kAckSample) == 0) ack = 0;
    return true;
}

// ---- Line operations: one exchange each ------------------------------------------------------

void UsbLink::SetClockLine(int level) {
    if (!IsOpen()) return;
    QueuePinState(level, kUnchanged, kUnchanged);
    FlushPinStates();
}

void UsbLink::SetDataLine(int level) {
    if (!IsOpen()) return;
    QueuePinState(kUnchanged, level, kUnchanged);
    FlushPinStates();
}

int UsbLink::ReadDataLine() {
    if (!IsOpen()) return 1;
    QueuePinState(kUnchanged, kUnchanged, kUnchanged);
    FlushPinStates();  // a failed exchange reads the last sample that came, 0xFF when none did
    return (lastSample_ >> kDataInBit) & 1;
}

int UsbLink::ReadClockLine() {
    if (!IsOpen()) return 1;
    QueuePinState(kUnchanged, kUnchanged, kUnchanged);
    FlushPinStates();
    // No separate clock input exists: the clock output's own pin shows the bus level.
    return (lastSample_ >> kClockBit) & 1;
}

// ---- Bus operations -----------------------------------------------------------------------------

bool UsbLink::BusStart() {
    QueueStart();
    if (FlushPinStates() && CheckStartSamples(kConditionStates)) return true;
    BusStop();
    return false;
}

void UsbLink::BusStop() {
    QueueStop();
    FlushPinStates();
}

void UsbLink::TransferByte(std::uint8_t& byte, std::uint8_t& ack) {
    QueueByte(byte, ack);
    byte = 0xFF;
    ack = 1;
    if (FlushPinStates()) DecodeByte(kByteStates, byte, ack);
}

// ---- Transactions: one batch each, judged afterwards ------------------------------------------

namespace {

// A block transfer must fit the transmit queue with its stop condition.
constexpr std::size_t kLargestBlock = (UsbLink::kBufferSize - kConditionStates) / kByteStates;

// Distance of byte j of a block of 'count' bytes, with or without a stop condition after it.
std::uint32_t BlockByteDistance(std::size_t count, std::size_t j, bool final) {
    return static_cast<std::uint32_t>(kByteStates * (count - j) + (final ? kConditionStates : 0));
}

}  // namespace

bool UsbLink::SelectForWrite(std::uint32_t address, std::uint8_t mode) {
    if (!isKnownMode(mode)) return false;
    QueueStart();
    QueueByte(controlByteForWrite(address, mode), 1);
    if (mode == 2) QueueByte(static_cast<std::uint8_t>((address >> 8) & 0xFF), 1);
    if (mode != 0) QueueByte(static_cast<std::uint8_t>(address & 0xFF), 1);
    const std::uint32_t bytes = 1u + mode;  // control byte, then 0, 1 or 2 word-address bytes
    if (!FlushPinStates() || !CheckStartSamples(kByteStates * bytes + kConditionStates)) {
        return false;
    }
    for (std::uint32_t k = bytes; k >= 1; --k) {
        std::uint8_t byte = 0;
        std::uint8_t ack = 1;
        if (!DecodeByte(kByteStates * k, byte, ack) || ack != 0) return false;
    }
    return true;
}

bool UsbLink::SelectForRead(std::uint32_t address, std::uint8_t mode) {
    if (!isKnownMode(mode)) return false;
    QueueStart();
    QueueByte(controlByteForRead(address, mode), 1);
    if (!FlushPinStates() || !CheckStartSamples(kByteStates + kConditionStates)) return false;
    std::uint8_t byte = 0;
    std::uint8_t ack = 1;
    return DecodeByte(kByteStates, byte, ack) && ack == 0;
}

bool UsbLink::WriteBlock(const std::uint8_t* bytes, std::size_t count, bool final) {
    if (count > kLargestBlock || (bytes == nullptr && count > 0)) {
        // Nothing of the block goes out, not even a final stop: end the transaction here, as on
        // any refusal, so that the EEPROM does not wait for the rest.
        BusStop();
        return false;
    }
    for (std::size_t j = 0; j < count; ++j) QueueByte(bytes[j], 1);
    if (final) QueueStop();
    bool ok = FlushPinStates();
    for (std::size_t j = 0; ok && j < count; ++j) {
        std::uint8_t byte = 0;
        std::uint8_t ack = 1;
        ok = DecodeByte(BlockByteDistance(count, j, final), byte, ack) && ack == 0;
    }
    // With final the batch has already ended the transaction.
    if (!ok && !final) BusStop();
    return ok;
}

bool UsbLink::ReadBlock(std::uint8_t* buffer, std::size_t count, bool final) {
    if (count > kLargestBlock || (buffer == nullptr && count > 0)) {
        if (buffer != nullptr) std::fill(buffer, buffer + count, std::uint8_t{0xFF});
        BusStop();
        return false;
    }
    // The host acknowledges every byte but the very last one of a final block.
    for (std::size_t j = 0; j < count; ++j) QueueByte(0xFF, final && j + 1 == count ? 1 : 0);
    if (final) QueueStop();
    bool ok = FlushPinStates();
    std::size_t delivered = 0;
    for (; ok && delivered < count; ++delivered) {
        std::uint8_t ack = 1;  // the host's own acknowledge: not judged
        ok = DecodeByte(BlockByteDistance(count, delivered, final), buffer[delivered], ack);
    }
    // Positions the box did not deliver read as a released data line.
    if (count > 0) std::fill(buffer + delivered, buffer + count, std::uint8_t{0xFF});
    if (!ok && !final) BusStop();
    return ok;
}

void UsbLink::PollWriteCycle(std::uint32_t address, std::uint8_t mode) {
    // One attempt: START, control byte, STOP (45 states); the start block lies 45 samples before
    // the end and the control byte 41.
    constexpr std::uint32_t kAttemptStates = kConditionStates + kByteStates + kConditionStates;
    const std::uint8_t control = controlByteForPolling(address, mode);
    pollTimer_.Start(kPollWindowMs);
    std::uint8_t ack = 1;
    do {
        QueueStart();
        QueueByte(control, 1);
        QueueStop();
        ack = 1;
        if (FlushPinStates() && CheckStartSamples(kAttemptStates)) {
            std::uint8_t byte = 0;
            DecodeByte(kAttemptStates - kConditionStates, byte, ack);
        }
    } while (ack != 0 && !Failed() && !pollTimer_.Expired());
}

void UsbLink::ReadFinalByte() {
    std::uint8_t byte = 0xFF;
    std::uint8_t ack = 1;
    TransferByte(byte, ack);
    BusStop();
}

}  // namespace zun
