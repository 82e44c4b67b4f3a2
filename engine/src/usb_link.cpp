#include "zun/engine/usb_link.h"

#include "zun/engine/bus_trace.h"
#include "zun/engine/clock.h"
#include "zun/engine/device_table.h"
#include "zun/engine/timing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace zun {

namespace {

constexpr int kUnchanged = PinStateBatch::kUnchanged;
constexpr std::uint32_t kConditionStates = PinStateBatch::kConditionStates;
constexpr std::uint32_t kByteStates = PinStateBatch::kByteStates;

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
constexpr double kDivisor = 96.0;  // ClockDivisor(kClockRateFactor)

}  // namespace

UsbLink::UsbLink(ftdi::DriverRoutes routes, TTiming& pollTimer, TTiming& readBackTimer)
    : ProgrammerLink(pollTimer), routes_(std::move(routes)), readBackTimer_(readBackTimer)
{}

// The device is closed and the library released if the owner drops the link while it is open.
UsbLink::~UsbLink()
{
    Close();
    ReleaseDriver();
}

std::uint16_t UsbLink::ClockDivisor(double f)
{
    constexpr double kLargestDivisor = 65520.0;  // the largest multiple of 24 in 16 bits
    const double steps = std::nearbyint(f * 48.0 / 24.0);  // the default rounding: half to even
    const double divisor = steps * 24.0;
    if (!(divisor > 0.0))
        return 24;  // 0, negative factors and NaN
    return static_cast<std::uint16_t>(std::min(divisor, kLargestDivisor));
}

// ---- Driver library -------------------------------------------------------------------------

bool UsbLink::DriverBound() const
{
    return std::any_of(routes_.begin(), routes_.end(), [](const std::shared_ptr<ftdi::DriverRoute>& route) {
        return route && route->IsLoaded();
    });
}

// The first route whose library loads is taken; one whose library is there but unusable ends the
// search, since the machine's owner installed it to be used.
bool UsbLink::BindDriver()
{
    ReleaseDriver();
    driverName_.clear();
    std::string absent;
    for (const std::shared_ptr<ftdi::DriverRoute>& route : routes_) {
        if (!route)
            continue;
        std::string reason;
        const ftdi::DriverRoute::LoadResult loaded = route->Load(reason);
        if (loaded == ftdi::DriverRoute::LoadResult::Loaded) {
            route_ = route.get();
            driverName_ = route->Name();
            driver_ = route->Table();
            return true;
        }
        if (loaded == ftdi::DriverRoute::LoadResult::Unusable) {
            driverName_ = route->Name();
            openError_ = reason;
            ReleaseDriver();
            return false;
        }
        absent += (absent.empty() ? "" : "; ") + reason;
    }
    openError_ = "no USB driver library: " + absent;
    return false;
}

void UsbLink::ReleaseDriver()
{
    driver_ = ftdi::FunctionTable{};
    route_ = nullptr;
    for (const std::shared_ptr<ftdi::DriverRoute>& route : routes_) {
        if (route)
            route->Unload();
    }
}

// ---- Link ----------------------------------------------------------------------------------

bool UsbLink::Open()
{
    if (IsOpen())
        return true;
    batch_.Reset();
    openError_.clear();
    ClearFailure();

    if (!BindDriver()) {
        handle_ = nullptr;
        return false;
    }
    const ftdi::Handle device = route_->Open(kDeviceDescription, readBackTimer_.Clock(), openError_);
    if (device == nullptr) {
        handle_ = nullptr;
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
    batch_.QueuePinState(1, 1, 1);
    Flush();
    driver_.FT_SetBitMode(handle_, kOutputMask, ftdi::kBitModeSyncBitBang);
    driver_.FT_SetDivisor(handle_, ClockDivisor(kClockRateFactor));
    driver_.FT_SetLatencyTimer(handle_, kLatencyTimerMs);
    return true;
}

void UsbLink::Close()
{
    if (!IsOpen())
        return;
    // Errors are not checked: the device is given up and the library released whatever they say.
    driver_.FT_SetBitMode(handle_, kCloseMask, ftdi::kBitModeReset);
    driver_.FT_Close(handle_);
    handle_ = nullptr;
    // The route may have changed how it works during the cycle (libftdi1 falling back to
    // synchronous reads): the name says how it ended.
    driverName_ = route_->Name();
    ReleaseDriver();
}

// ---- The exchange -----------------------------------------------------------------------------

bool UsbLink::Flush()
{
    if (!IsOpen()) {
        batch_.Drop();
        return false;
    }
    const std::uint64_t startNs = trace_ != nullptr ? readBackTimer_.Clock().NowNanoseconds() : 0;
    const PinStateBatch::Outcome outcome = batch_.Exchange(driver_, handle_, readBackTimer_);
    if (trace_ != nullptr) {
        static constexpr BusTrace::PinBits kBits{0x04, 0x20, 0x40};
        static constexpr double kStatePeriodNs = 1e9 * kDivisor / kStateClockHz;
        trace_->RecordBatch(startNs, kStatePeriodNs, kBits, batch_.WrittenStates(),
                            batch_.WrittenStateCount(), batch_.ReceivedSamples(),
                            batch_.ReceivedSampleCount());
    }
    if (outcome.driverFailed)
        MarkFailed(outcome.failedCall, ftdi::StatusText(outcome.status));
    // After a failed driver call no batch is judged on its samples: the device's state is unknown.
    return outcome.complete && !Failed();
}

// ---- Line operations: one exchange each ------------------------------------------------------

void UsbLink::SetClockLine(int level)
{
    if (!IsOpen())
        return;
    batch_.QueuePinState(level, kUnchanged, kUnchanged);
    Flush();
}

void UsbLink::SetDataLine(int level)
{
    if (!IsOpen())
        return;
    batch_.QueuePinState(kUnchanged, level, kUnchanged);
    Flush();
}

int UsbLink::ReadDataLine()
{
    if (!IsOpen())
        return 1;
    batch_.QueuePinState(kUnchanged, kUnchanged, kUnchanged);
    Flush();  // a failed exchange reads the last sample that came, 0xFF when none did
    return batch_.LastDataLine();
}

int UsbLink::ReadClockLine()
{
    if (!IsOpen())
        return 1;
    batch_.QueuePinState(kUnchanged, kUnchanged, kUnchanged);
    Flush();
    return batch_.LastClockLine();
}

// ---- Bus operations -----------------------------------------------------------------------------

bool UsbLink::BusStart()
{
    batch_.QueueStart();
    if (Flush() && batch_.CheckStartSamples(kConditionStates))
        return true;
    BusStop();
    return false;
}

void UsbLink::BusStop()
{
    batch_.QueueStop();
    Flush();
}

void UsbLink::TransferByte(std::uint8_t& byte, std::uint8_t& ack)
{
    batch_.QueueByte(byte, ack);
    byte = 0xFF;
    ack = 1;
    if (Flush())
        batch_.DecodeByte(kByteStates, byte, ack);
}

// ---- Transactions: one batch each, judged afterwards ------------------------------------------

namespace {

// A block transfer must fit the transmit queue with its stop condition.
constexpr std::size_t kLargestBlock = (PinStateBatch::kBufferSize - kConditionStates) / kByteStates;

// Distance of byte j of a block of 'count' bytes, with or without a stop condition after it.
std::uint32_t BlockByteDistance(std::size_t count, std::size_t j, bool final)
{
    return static_cast<std::uint32_t>(kByteStates * (count - j) + (final ? kConditionStates : 0));
}

}  // namespace

bool UsbLink::SelectForWrite(std::uint32_t address, std::uint8_t mode)
{
    ClearRefusal();
    if (!isKnownMode(mode))
        return false;
    batch_.QueueStart();
    batch_.QueueByte(controlByteForWrite(address, mode), 1);
    if (mode == 2)
        batch_.QueueByte(static_cast<std::uint8_t>((address >> 8) & 0xFF), 1);
    if (mode != 0)
        batch_.QueueByte(static_cast<std::uint8_t>(address & 0xFF), 1);
    const std::uint32_t bytes = 1u + mode;  // control byte, then 0, 1 or 2 word-address bytes
    if (!Flush())
        return false;
    if (!batch_.CheckStartSamples(kByteStates * bytes + kConditionStates)) {
        NoteRefusal(FailureDetail::Refusal::BusBusy, 0);
        return false;
    }
    const std::uint8_t sent[] = {
        controlByteForWrite(address, mode),
        static_cast<std::uint8_t>(mode == 2 ? (address >> 8) & 0xFF : address & 0xFF),
        static_cast<std::uint8_t>(address & 0xFF)};
    for (std::uint32_t k = bytes; k >= 1; --k) {
        std::uint8_t byte = 0;
        std::uint8_t ack = 1;
        if (!batch_.DecodeByte(kByteStates * k, byte, ack) || ack != 0) {
            const std::uint32_t index = bytes - k;
            NoteRefusal(index == 0 ? FailureDetail::Refusal::ControlByte
                                   : FailureDetail::Refusal::WordAddress,
                        sent[index]);
            return false;
        }
    }
    return true;
}

bool UsbLink::SelectForRead(std::uint32_t address, std::uint8_t mode)
{
    ClearRefusal();
    if (!isKnownMode(mode))
        return false;
    const std::uint8_t control = controlByteForRead(address, mode);
    batch_.QueueStart();
    batch_.QueueByte(control, 1);
    if (!Flush())
        return false;
    if (!batch_.CheckStartSamples(kByteStates + kConditionStates)) {
        NoteRefusal(FailureDetail::Refusal::BusBusy, 0);
        return false;
    }
    std::uint8_t byte = 0;
    std::uint8_t ack = 1;
    if (batch_.DecodeByte(kByteStates, byte, ack) && ack == 0)
        return true;
    NoteRefusal(FailureDetail::Refusal::ControlByte, control);
    return false;
}

bool UsbLink::WriteBlock(const std::uint8_t* bytes, std::size_t count, bool final)
{
    ClearRefusal();
    if (count > kLargestBlock || (bytes == nullptr && count > 0)) {
        // Nothing of the block goes out, not even a final stop: end the transaction here, as on
        // any refusal, so that the EEPROM does not wait for the rest.
        BusStop();
        return false;
    }
    for (std::size_t j = 0; j < count; ++j)
        batch_.QueueByte(bytes[j], 1);
    if (final)
        batch_.QueueStop();
    bool ok = Flush();
    for (std::size_t j = 0; ok && j < count; ++j) {
        std::uint8_t byte = 0;
        std::uint8_t ack = 1;
        ok = batch_.DecodeByte(BlockByteDistance(count, j, final), byte, ack) && ack == 0;
        if (!ok)
            NoteRefusal(FailureDetail::Refusal::DataByte, bytes[j], static_cast<std::uint32_t>(j));
    }
    // With final the batch has already ended the transaction.
    if (!ok && !final)
        BusStop();
    return ok;
}

bool UsbLink::ReadBlock(std::uint8_t* buffer, std::size_t count, bool final)
{
    if (count > kLargestBlock || (buffer == nullptr && count > 0)) {
        if (buffer != nullptr)
            std::fill(buffer, buffer + count, std::uint8_t{0xFF});
        BusStop();
        return false;
    }
    // The host acknowledges every byte but the very last one of a final block.
    for (std::size_t j = 0; j < count; ++j)
        batch_.QueueByte(0xFF, final && j + 1 == count ? 1 : 0);
    if (final)
        batch_.QueueStop();
    bool ok = Flush();
    std::size_t delivered = 0;
    for (; ok && delivered < count; ++delivered) {
        std::uint8_t ack = 1;  // the host's own acknowledge: not judged
        ok = batch_.DecodeByte(BlockByteDistance(count, delivered, final), buffer[delivered], ack);
    }
    // Positions the box did not deliver read as a released data line.
    if (count > 0)
        std::fill(buffer + delivered, buffer + count, std::uint8_t{0xFF});
    if (!ok && !final)
        BusStop();
    return ok;
}

// One attempt: START, control byte, STOP (45 states); within it the start block lies 45 samples
// before the attempt's end and the control byte 41.
constexpr std::uint32_t kAttemptStates = kConditionStates + kByteStates + kConditionStates;

void UsbLink::QueueSelectAndStop(std::uint8_t control)
{
    batch_.QueueStart();
    batch_.QueueByte(control, 1);
    batch_.QueueStop();
}

std::uint8_t UsbLink::SelectAndStopAck(std::uint32_t distance)
{
    std::uint8_t ack = 1;
    if (batch_.CheckStartSamples(distance)) {
        std::uint8_t byte = 0;
        batch_.DecodeByte(distance - kConditionStates, byte, ack);
    }
    return ack;
}

void UsbLink::PollWriteCycle(std::uint32_t address, std::uint8_t mode)
{
    const std::uint8_t control = controlByteForPolling(address, mode);
    pollTimer_.Start(kPollWindowMs);
    std::uint8_t ack = 1;
    std::uint32_t attempts = 0;
    do {
        ++attempts;
        QueueSelectAndStop(control);
        ack = Flush() ? SelectAndStopAck(kAttemptStates) : 1;
    } while (ack != 0 && !Failed() && !pollTimer_.Expired());
    NotePoll(attempts, ack == 0 && !Failed());
}

// Every device addressed in one batch, one exchange, judged afterwards attempt by attempt.
std::uint8_t UsbLink::AddressDevices(const std::uint8_t* controls, std::size_t count)
{
    const std::size_t attempts = std::min<std::size_t>(count, 8);
    if (attempts == 0 || Failed())
        return 0;
    for (std::size_t k = 0; k < attempts; ++k)
        QueueSelectAndStop(controls[k]);
    if (!Flush())
        return 0;
    std::uint8_t answered = 0;
    for (std::size_t k = 0; k < attempts; ++k) {
        if (SelectAndStopAck(static_cast<std::uint32_t>(kAttemptStates * (attempts - k))) == 0)
            answered = static_cast<std::uint8_t>(answered | (1u << k));
    }
    return answered;
}

}  // namespace zun
