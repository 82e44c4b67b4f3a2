#include "zun/engine/libftdi_provider.h"

#include "libftdi_api.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace zun::ftdi {

namespace {

// The vendor's status codes this route gives: every libftdi1 failure on an open device is an I/O
// error to the link, which fails the link on any non-zero status alike.
constexpr Status kInvalidHandle = 1;
constexpr Status kDeviceNotFound = 2;
constexpr Status kIoError = 4;

// The vendor's purge bits.
constexpr std::uint32_t kPurgeReceive = 1;
constexpr std::uint32_t kPurgeTransmit = 2;

// libftdi1's results of ftdi_usb_open_desc that a user can act on.
constexpr int kOpenDeviceNotFound = -3;
constexpr int kOpenUsbOpenFailed = -4;  // the USB device node could not be opened: permissions
constexpr int kOpenClaimFailed = -5;  // another program (or kernel driver) holds the interface
constexpr int kOpenInappropriatePermissions = -8;  // also "cannot read the description"

constexpr double kBaudClockHz = 3000000.0;
constexpr double kBitBangRateFactor = 4.0;

// A device opened through libftdi1: its context, and the samples collected from the chip that the
// link has not read yet (the vendor's driver keeps these in its receive queue).
struct Device {
    const LibFtdiApi* api = nullptr;
    LibFtdiContextHead* context = nullptr;
    std::vector<std::uint8_t> arrived;
    std::uint32_t owed = 0;  // samples of states written that have not been collected
};

Device* DeviceOf(Handle handle)
{
    return static_cast<Device*>(handle);
}

// One read of what the chip has sent within the latency timer (or the read time-out): the number
// of samples collected, negative on failure.
int Collect(Device& device)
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

Status ZUN_FTAPI RefuseOpen(void*, std::uint32_t, Handle* handle)
{
    if (handle != nullptr)
        *handle = nullptr;
    return kDeviceNotFound;
}

Status ZUN_FTAPI Close(Handle handle)
{
    Device* device = DeviceOf(handle);
    if (device == nullptr)
        return kInvalidHandle;
    const int closed = device->api->ftdi_usb_close(device->context);
    device->api->ftdi_free(device->context);
    delete device;
    return closed < 0 ? kIoError : kOk;
}

Status ZUN_FTAPI Read(Handle handle, void* buffer, std::uint32_t bytesToRead, std::uint32_t* bytesRead)
{
    Device* device = DeviceOf(handle);
    if (bytesRead != nullptr)
        *bytesRead = 0;
    if (device == nullptr || bytesRead == nullptr || (buffer == nullptr && bytesToRead > 0))
        return kInvalidHandle;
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
    Device* device = DeviceOf(handle);
    if (bytesWritten != nullptr)
        *bytesWritten = 0;
    if (device == nullptr || bytesWritten == nullptr || (buffer == nullptr && bytesToWrite > 0))
        return kInvalidHandle;
    const auto* states = static_cast<const unsigned char*>(buffer);
    std::uint32_t written = 0;
    while (written < bytesToWrite) {
        if (device->owed >= LibFtdiProvider::kSampleWindow) {
            const int got = Collect(*device);
            if (got < 0) {
                *bytesWritten = written;
                return kIoError;
            }
            if (got == 0)
                break;  // a full window and nothing coming: the chip takes no more states
            continue;
        }
        const std::uint32_t piece =
            std::min(bytesToWrite - written, LibFtdiProvider::kSampleWindow - device->owed);
        const int sent =
            device->api->ftdi_write_data(device->context, states + written, static_cast<int>(piece));
        if (sent < 0) {
            *bytesWritten = written;
            return kIoError;
        }
        const auto taken = std::min(static_cast<std::uint32_t>(sent), piece);
        written += taken;
        device->owed += taken;
        if (taken < piece)
            break;
    }
    *bytesWritten = written;
    return kOk;
}

Status ZUN_FTAPI SetDivisor(Handle handle, std::uint16_t divisor)
{
    Device* device = DeviceOf(handle);
    if (device == nullptr)
        return kInvalidHandle;
    return device->api->ftdi_set_baudrate(device->context, LibFtdiProvider::RateForDivisor(divisor)) < 0
        ? kIoError
        : kOk;
}

Status ZUN_FTAPI Purge(Handle handle, std::uint32_t mask)
{
    Device* device = DeviceOf(handle);
    if (device == nullptr)
        return kInvalidHandle;
    bool failed = false;
    if ((mask & kPurgeReceive) != 0) {
        failed = device->api->ftdi_tciflush(device->context) < 0;
        device->arrived.clear();
        device->owed = 0;
    }
    if ((mask & kPurgeTransmit) != 0)
        failed = device->api->ftdi_tcoflush(device->context) < 0 || failed;
    return failed ? kIoError : kOk;
}

Status ZUN_FTAPI SetTimeouts(Handle handle, std::uint32_t readTimeoutMs, std::uint32_t writeTimeoutMs)
{
    Device* device = DeviceOf(handle);
    if (device == nullptr)
        return kInvalidHandle;
    constexpr std::uint32_t kLongest = 0x7FFFFFFF;
    device->context->usbReadTimeoutMs = static_cast<int>(std::min(readTimeoutMs, kLongest));
    device->context->usbWriteTimeoutMs = static_cast<int>(std::min(writeTimeoutMs, kLongest));
    return kOk;
}

Status ZUN_FTAPI GetQueueStatus(Handle handle, std::uint32_t* bytesInRxQueue)
{
    Device* device = DeviceOf(handle);
    if (device == nullptr || bytesInRxQueue == nullptr)
        return kInvalidHandle;
    const int got = Collect(*device);
    *bytesInRxQueue = static_cast<std::uint32_t>(device->arrived.size());
    return got < 0 ? kIoError : kOk;
}

Status ZUN_FTAPI SetLatencyTimer(Handle handle, std::uint8_t milliseconds)
{
    Device* device = DeviceOf(handle);
    if (device == nullptr)
        return kInvalidHandle;
    return device->api->ftdi_set_latency_timer(device->context, milliseconds) < 0 ? kIoError : kOk;
}

Status ZUN_FTAPI SetBitMode(Handle handle, std::uint8_t mask, std::uint8_t mode)
{
    Device* device = DeviceOf(handle);
    if (device == nullptr)
        return kInvalidHandle;
    return device->api->ftdi_set_bitmode(device->context, mask, mode) < 0 ? kIoError : kOk;
}

Status ZUN_FTAPI SetUsbParameters(Handle handle, std::uint32_t inTransferSize, std::uint32_t outTransferSize)
{
    Device* device = DeviceOf(handle);
    if (device == nullptr)
        return kInvalidHandle;
    const bool inFailed = device->api->ftdi_read_data_set_chunksize(device->context, inTransferSize) < 0;
    const bool outFailed = device->api->ftdi_write_data_set_chunksize(device->context, outTransferSize) < 0;
    return inFailed || outFailed ? kIoError : kOk;
}

FunctionTable AdapterTable()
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

// Why an open failed, ordered by how much it tells the user: a device that is there but held or
// forbidden says more than the other product ids' "not found".
enum class OpenCause {
    NotFound,
    Other,
    PermissionDenied,
    Busy,
};

OpenCause CauseOf(int result, const char* text)
{
    switch (result) {
    case kOpenDeviceNotFound:
        return OpenCause::NotFound;
    case kOpenUsbOpenFailed:
        return OpenCause::PermissionDenied;
    case kOpenClaimFailed:
        return OpenCause::Busy;
    case kOpenInappropriatePermissions:
        return text != nullptr && std::strstr(text, "permission") != nullptr ? OpenCause::PermissionDenied
                                                                             : OpenCause::Other;
    default:
        return OpenCause::Other;
    }
}

std::string Hex4(int value)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text(4, '0');
    for (int i = 3; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return text;
}

}  // namespace

LibFtdiProvider::LibFtdiProvider(std::string libraryName) : libraryName_(std::move(libraryName)) {}

LibFtdiProvider::~LibFtdiProvider()
{
    Unload();
}

DriverRoute::LoadResult LibFtdiProvider::Load(std::string& error)
{
    Unload();
    std::string reason;
    if (!library_.Load(libraryName_, reason)) {
        error = "cannot load libftdi1 (" + libraryName_ + "): " + reason;
        return LoadResult::Absent;
    }
    auto api = std::make_unique<LibFtdiApi>();
    std::string missing;
    if (!BindLibFtdiApi(library_, *api, missing)) {
        library_.Unload();
        error = "the libftdi1 library " + libraryName_ + " lacks the function " + missing;
        return LoadResult::Unusable;
    }
    api_ = std::move(api);
    table_ = AdapterTable();
    error.clear();
    return LoadResult::Loaded;
}

void LibFtdiProvider::Unload()
{
    table_ = FunctionTable{};
    api_.reset();
    library_.Unload();
}

Handle LibFtdiProvider::Open(const char* description, std::string& error)
{
    if (!api_) {
        error = "libftdi1 is not loaded";
        return nullptr;
    }
    LibFtdiContextHead* context = api_->ftdi_new();
    if (context == nullptr) {
        error = "libftdi1 could not start its USB access (ftdi_new failed)";
        return nullptr;
    }
    OpenCause cause = OpenCause::NotFound;
    int causeProduct = kProductIds[0];
    std::string causeText;
    int causeResult = kOpenDeviceNotFound;
    for (const int product : kProductIds) {
        const int result = api_->ftdi_usb_open_desc(context, kVendorId, product, description, nullptr);
        if (result == 0) {
            auto device = std::make_unique<Device>();
            device->api = api_.get();
            device->context = context;
            device->arrived.reserve(65536);
            error.clear();
            return device.release();  // owned by the link's handle until the table's close
        }
        const char* text = api_->ftdi_get_error_string(context);
        const OpenCause found = CauseOf(result, text);
        if (found > cause || (found == cause && causeText.empty())) {
            cause = found;
            causeProduct = product;
            causeText = text != nullptr ? text : "";
            causeResult = result;
        }
    }
    api_->ftdi_free(context);

    const std::string device = std::string("\"") + description + "\"";
    const std::string usbId = Hex4(kVendorId) + ":" + Hex4(causeProduct);
    switch (cause) {
    case OpenCause::NotFound:
        error = "no USB device " + device + " (libftdi1: " + causeText + ")";
        break;
    case OpenCause::PermissionDenied:
        error = "permission denied on the USB device " + usbId + " (libftdi1: " + causeText
            + "); let your group use it with a udev rule such as SUBSYSTEM==\"usb\", "
              "ATTR{idVendor}==\"0403\", "
              "MODE=\"0660\", GROUP=\"plugdev\", then plug the programmer in again";
        break;
    case OpenCause::Busy:
        error = "the USB device " + device + " is held by another program (libftdi1: " + causeText + ")";
        break;
    case OpenCause::Other:
        error = "the USB device " + usbId + " did not open (libftdi1 error " + std::to_string(causeResult)
            + ": " + causeText + ")";
        break;
    }
    return nullptr;
}

int LibFtdiProvider::RateForDivisor(std::uint16_t divisor)
{
    const double whole = divisor == 0 ? 1.0 : static_cast<double>(divisor);
    return static_cast<int>(std::lround(kBaudClockHz / (kBitBangRateFactor * whole)));
}

}  // namespace zun::ftdi
