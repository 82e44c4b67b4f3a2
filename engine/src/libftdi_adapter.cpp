#include "libftdi_device.h"

#include "zun/engine/clock.h"
#include "zun/engine/libftdi_provider.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zun::ftdi {

namespace {

// The vendor's status codes this route gives: every libftdi1 failure on an open device is an I/O
// error to the link, which fails the link on any non-zero status alike.
constexpr Status kDeviceNotFound = 2;
constexpr Status kInvalidHandle = 1;
constexpr Status kIoError = 4;

// The vendor's purge bits.
constexpr std::uint32_t kPurgeReceive = 1;
constexpr std::uint32_t kPurgeTransmit = 2;

constexpr std::uint64_t kNanosPerMilli = 1'000'000;

LibFtdiDevice* DeviceOf(Handle handle)
{
    return static_cast<LibFtdiDevice*>(handle);
}

// ---- Synchronous reads --------------------------------------------------------------------------

// One read of what the chip has sent within the latency timer (or the read time-out): the number
// of samples collected, negative on failure.
int Collect(LibFtdiDevice& device)
{
    if (device.owed == 0)
        return 0;
    const std::size_t start = device.arrived.size();
    device.arrived.resize(start + device.owed);
    const int got = device.api->ftdi_read_data(device.context, device.arrived.data() + start,
                                               static_cast<int>(device.owed));
    const auto kept = static_cast<std::uint32_t>(std::clamp(got, 0, static_cast<int>(device.owed)));
    device.arrived.resize(start + kept);
    device.owed -= kept;
    return got < 0 ? got : static_cast<int>(kept);
}

// At most kSampleWindow states owed by the chip at a time, collecting the samples that have come
// in between: nothing reads the chip while this thread writes, and a chip whose buffer of samples
// is full takes no more states.
Status WriteInWindows(LibFtdiDevice& device, const unsigned char* states, std::uint32_t count,
                      std::uint32_t& written)
{
    written = 0;
    while (written < count) {
        if (device.owed >= LibFtdiProvider::kSampleWindow) {
            const int got = Collect(device);
            if (got < 0)
                return kIoError;
            if (got == 0)
                break;  // a full window and nothing coming: the chip takes no more states
            continue;
        }
        const std::uint32_t piece = std::min(count - written, LibFtdiProvider::kSampleWindow - device.owed);
        const int sent =
            device.api->ftdi_write_data(device.context, states + written, static_cast<int>(piece));
        if (sent < 0)
            return kIoError;
        const auto taken = std::min(static_cast<std::uint32_t>(sent), piece);
        written += taken;
        device.owed += taken;
        if (taken < piece)
            break;
    }
    return kOk;
}

// ---- Asynchronous transfers ---------------------------------------------------------------------

bool CanSubmit(const LibFtdiDevice& device)
{
    // Until the link has set the chip's pace (the latch of the idle levels at opening) an exchange
    // has no known length, and one that has samples still to collect must end first.
    return device.async != nullptr && device.transfers->asynchronous && device.divisor != 0
        && device.latencyMs != 0 && device.owed == 0;
}

// The earliest end of an exchange of 'states': the chip clocks them out, and its latency timer
// sends what is left in its buffer.
std::uint64_t ExchangeNanoseconds(const LibFtdiDevice& device, std::uint32_t states)
{
    const double clocking = states * 1e9 * device.divisor / kBitBangStateClockHz;
    return std::max(std::uint64_t{device.latencyMs} * kNanosPerMilli, static_cast<std::uint64_t>(clocking));
}

// Ends the exchange under way: false when its samples are lost. ftdi_transfer_data_done polls the
// USB without a pause until its transfer ends, so this thread first sleeps until the exchange can
// have ended, and the call then finds it done.
bool FinishExchange(LibFtdiDevice& device)
{
    const std::uint64_t due = device.submittedNs + ExchangeNanoseconds(device, device.pendingStates);
    const std::uint64_t now = device.clock->NowNanoseconds();
    if (now < due)
        device.clock->Wait(due - now);
    if (device.pendingWrite != nullptr
        && device.async->ftdi_transfer_data_done(std::exchange(device.pendingWrite, nullptr)) < 0) {
        // The states are judged by their samples, which the read still brings.
        device.transfers->FallBack("ftdi_transfer_data_done failed");
    }
    const int got = device.async->ftdi_transfer_data_done(std::exchange(device.pendingRead, nullptr));
    const std::uint32_t states = std::exchange(device.pendingStates, 0);
    if (got < 0) {
        device.transfers->FallBack("ftdi_transfer_data_done failed");
        return false;
    }
    const auto kept = std::min(static_cast<std::uint32_t>(got), states);
    if (device.arrived.empty()) {
        device.arrived.swap(device.samples);  // each keeps its room for the next exchange
        device.arrived.resize(kept);
    } else {
        device.arrived.insert(device.arrived.end(), device.samples.begin(), device.samples.begin() + kept);
    }
    return true;
}

bool FinishPendingExchange(LibFtdiDevice& device)
{
    return device.pendingRead == nullptr || FinishExchange(device);
}

// What submitting an exchange came to.
enum class Submission {
    Refused,  // nothing sent: the states go the synchronous way
    Submitted,
    Failed,  // the library failed to send the states
};

// The read of the samples is submitted before the write of the states, so that the chip hands
// over every sample as it takes it and never waits on a full buffer: a page batch is one exchange,
// ended by one latency timer, as on the vendor's driver.
Submission SubmitExchange(LibFtdiDevice& device, unsigned char* states, std::uint32_t count,
                          std::uint32_t& written)
{
    const LibFtdiAsyncApi& async = *device.async;
    device.samples.resize(count);
    device.pendingRead =
        async.ftdi_read_data_submit(device.context, device.samples.data(), static_cast<int>(count));
    if (device.pendingRead == nullptr) {
        device.transfers->FallBack("ftdi_read_data_submit failed");
        return Submission::Refused;
    }
    device.pendingStates = count;
    device.submittedNs = device.clock->NowNanoseconds();
    device.pendingWrite = async.ftdi_write_data_submit(device.context, states, static_cast<int>(count));
    if (device.pendingWrite != nullptr) {
        written = count;
        return Submission::Submitted;
    }
    device.transfers->FallBack("ftdi_write_data_submit failed");
    // The read already waits for the samples; the library's own write sends the states and serves
    // the read while it waits.
    const int sent = device.api->ftdi_write_data(device.context, states, static_cast<int>(count));
    written = static_cast<std::uint32_t>(std::clamp(sent, 0, static_cast<int>(count)));
    return sent < 0 ? Submission::Failed : Submission::Submitted;
}

// ---- The vendor's operations --------------------------------------------------------------------

Status ZUN_FTAPI RefuseOpen(void*, std::uint32_t, Handle* handle)
{
    if (handle != nullptr)
        *handle = nullptr;
    return kDeviceNotFound;
}

Status ZUN_FTAPI Close(Handle handle)
{
    LibFtdiDevice* device = DeviceOf(handle);
    if (device == nullptr)
        return kInvalidHandle;
    // The library owns a pending transfer's buffer until it has ended.
    FinishPendingExchange(*device);
    const int closed = device->api->ftdi_usb_close(device->context);
    device->api->ftdi_free(device->context);
    delete device;
    return closed < 0 ? kIoError : kOk;
}

Status ZUN_FTAPI Read(Handle handle, void* buffer, std::uint32_t bytesToRead, std::uint32_t* bytesRead)
{
    LibFtdiDevice* device = DeviceOf(handle);
    if (bytesRead != nullptr)
        *bytesRead = 0;
    if (device == nullptr || bytesRead == nullptr || (buffer == nullptr && bytesToRead > 0))
        return kInvalidHandle;
    if (!FinishPendingExchange(*device))
        return kIoError;
    while (device->arrived.size() < bytesToRead && device->owed > 0) {
        const int got = Collect(*device);
        if (got < 0)
            return kIoError;
        if (got == 0)
            break;  // nothing more came within the time-outs
    }
    const auto given = static_cast<std::uint32_t>(std::min<std::size_t>(bytesToRead, device->arrived.size()));
    if (given > 0) {
        std::memcpy(buffer, device->arrived.data(), given);
        device->arrived.erase(device->arrived.begin(), device->arrived.begin() + given);
    }
    *bytesRead = given;
    return kOk;
}

Status ZUN_FTAPI Write(Handle handle, void* buffer, std::uint32_t bytesToWrite, std::uint32_t* bytesWritten)
{
    LibFtdiDevice* device = DeviceOf(handle);
    if (bytesWritten != nullptr)
        *bytesWritten = 0;
    if (device == nullptr || bytesWritten == nullptr || (buffer == nullptr && bytesToWrite > 0))
        return kInvalidHandle;
    if (!FinishPendingExchange(*device))
        return kIoError;
    auto* states = static_cast<unsigned char*>(buffer);
    if (bytesToWrite > 0 && CanSubmit(*device)) {
        const Submission submitted = SubmitExchange(*device, states, bytesToWrite, *bytesWritten);
        if (submitted != Submission::Refused)
            return submitted == Submission::Submitted ? kOk : kIoError;
    }
    return WriteInWindows(*device, states, bytesToWrite, *bytesWritten);
}

Status ZUN_FTAPI SetDivisor(Handle handle, std::uint16_t divisor)
{
    LibFtdiDevice* device = DeviceOf(handle);
    if (device == nullptr)
        return kInvalidHandle;
    if (device->api->ftdi_set_baudrate(device->context, LibFtdiProvider::RateForDivisor(divisor)) < 0)
        return kIoError;
    device->divisor = divisor;
    return kOk;
}

Status ZUN_FTAPI Purge(Handle handle, std::uint32_t mask)
{
    LibFtdiDevice* device = DeviceOf(handle);
    if (device == nullptr)
        return kInvalidHandle;
    bool failed = !FinishPendingExchange(*device);
    if ((mask & kPurgeReceive) != 0) {
        failed = device->api->ftdi_tciflush(device->context) < 0 || failed;
        device->arrived.clear();
        device->owed = 0;
    }
    if ((mask & kPurgeTransmit) != 0)
        failed = device->api->ftdi_tcoflush(device->context) < 0 || failed;
    return failed ? kIoError : kOk;
}

Status ZUN_FTAPI SetTimeouts(Handle handle, std::uint32_t readTimeoutMs, std::uint32_t writeTimeoutMs)
{
    LibFtdiDevice* device = DeviceOf(handle);
    if (device == nullptr)
        return kInvalidHandle;
    constexpr std::uint32_t kLongest = 0x7FFFFFFF;
    device->context->usbReadTimeoutMs = static_cast<int>(std::min(readTimeoutMs, kLongest));
    device->context->usbWriteTimeoutMs = static_cast<int>(std::min(writeTimeoutMs, kLongest));
    return kOk;
}

// The samples of an exchange under way, once it has ended; otherwise one collection of what has
// arrived while samples are owed.
Status ZUN_FTAPI GetQueueStatus(Handle handle, std::uint32_t* bytesInRxQueue)
{
    LibFtdiDevice* device = DeviceOf(handle);
    if (device == nullptr || bytesInRxQueue == nullptr)
        return kInvalidHandle;
    const bool failed = device->pendingRead != nullptr ? !FinishExchange(*device) : Collect(*device) < 0;
    *bytesInRxQueue = static_cast<std::uint32_t>(device->arrived.size());
    return failed ? kIoError : kOk;
}

Status ZUN_FTAPI SetLatencyTimer(Handle handle, std::uint8_t milliseconds)
{
    LibFtdiDevice* device = DeviceOf(handle);
    if (device == nullptr)
        return kInvalidHandle;
    if (device->api->ftdi_set_latency_timer(device->context, milliseconds) < 0)
        return kIoError;
    device->latencyMs = milliseconds;
    return kOk;
}

Status ZUN_FTAPI SetBitMode(Handle handle, std::uint8_t mask, std::uint8_t mode)
{
    LibFtdiDevice* device = DeviceOf(handle);
    if (device == nullptr)
        return kInvalidHandle;
    return device->api->ftdi_set_bitmode(device->context, mask, mode) < 0 ? kIoError : kOk;
}

Status ZUN_FTAPI SetUsbParameters(Handle handle, std::uint32_t inTransferSize, std::uint32_t outTransferSize)
{
    LibFtdiDevice* device = DeviceOf(handle);
    if (device == nullptr)
        return kInvalidHandle;
    const bool inFailed = device->api->ftdi_read_data_set_chunksize(device->context, inTransferSize) < 0;
    const bool outFailed = device->api->ftdi_write_data_set_chunksize(device->context, outTransferSize) < 0;
    return inFailed || outFailed ? kIoError : kOk;
}

}  // namespace

FunctionTable LibFtdiAdapterTable()
{
    FunctionTable table;
    table.FT_OpenEx = &RefuseOpen;
    table.FT_Close = &Close;
    table.FT_Read = &Read;
    table.FT_Write = &Write;
    table.FT_SetDivisor = &SetDivisor;
    table.FT_Purge = &Purge;
    table.FT_SetTimeouts = &SetTimeouts;
    table.FT_GetQueueStatus = &GetQueueStatus;
    table.FT_SetLatencyTimer = &SetLatencyTimer;
    table.FT_SetBitMode = &SetBitMode;
    table.FT_SetUSBParameters = &SetUsbParameters;
    return table;
}

}  // namespace zun::ftdi
