#include "zun/engine/libftdi_provider.h"

#include "libftdi_api.h"
#include "libftdi_device.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace zun::ftdi {

namespace {

// libftdi1's results of ftdi_usb_open_desc that a user can act on.
constexpr int kOpenDeviceNotFound = -3;
constexpr int kOpenUsbOpenFailed = -4;  // the USB device node could not be opened: permissions
constexpr int kOpenClaimFailed = -5;  // another program (or kernel driver) holds the interface
constexpr int kOpenInappropriatePermissions = -8;  // also "cannot read the description"

constexpr double kBaudClockHz = 3000000.0;
constexpr double kBitBangRateFactor = 4.0;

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
    auto async = std::make_unique<LibFtdiAsyncApi>();
    if (BindLibFtdiAsyncApi(library_, *async, missing)) {
        asyncApi_ = std::move(async);
        transfers_ = std::make_unique<LibFtdiTransfers>(LibFtdiTransfers{true, ""});
    } else {
        transfers_ = std::make_unique<LibFtdiTransfers>(LibFtdiTransfers{false, missing + " missing"});
    }
    table_ = LibFtdiAdapterTable();
    error.clear();
    return LoadResult::Loaded;
}

void LibFtdiProvider::Unload()
{
    table_ = FunctionTable{};
    api_.reset();
    asyncApi_.reset();
    library_.Unload();
}

std::string LibFtdiProvider::Name() const
{
    std::string name = "libftdi1 (" + libraryName_ + ")";
    if (IsLoaded() && transfers_)
        name += ", " + transfers_->Description();
    return name;
}

Handle LibFtdiProvider::Open(const char* description, const MillisecondClock& clock, std::string& error)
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
            auto device = std::make_unique<LibFtdiDevice>();
            device->api = api_.get();
            device->async = asyncApi_.get();
            device->transfers = transfers_.get();
            device->clock = &clock;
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
