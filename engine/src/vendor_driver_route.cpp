#include "zun/engine/vendor_driver_route.h"

#include "zun/engine/ftdi_binding.h"

#include <utility>

namespace zun::ftdi {

VendorDriverRoute::VendorDriverRoute(std::string libraryName) : libraryName_(std::move(libraryName)) {}

VendorDriverRoute::~VendorDriverRoute()
{
    Unload();
}

DriverRoute::LoadResult VendorDriverRoute::Load(std::string& error)
{
    Unload();
    std::string reason;
    if (!library_.Load(libraryName_, reason)) {
        error = "cannot load the USB driver library " + libraryName_ + ": " + reason;
        return LoadResult::Absent;
    }
    std::string missing;
    if (!BindFunctionTable(library_, table_, missing)) {
        Unload();
        error = "the USB driver library " + libraryName_ + " lacks the function " + missing;
        return LoadResult::Unusable;
    }
    error.clear();
    return LoadResult::Loaded;
}

// The vendor's driver reads the chip in the background: nothing here waits for it.
Handle VendorDriverRoute::Open(const char* description, const MillisecondClock&, std::string& error)
{
    if (table_.FT_OpenEx == nullptr) {
        error = "the USB driver library " + libraryName_ + " is not loaded";
        return nullptr;
    }
    std::string name = description;  // the driver takes a non-const pointer
    Handle device = nullptr;
    const Status status = table_.FT_OpenEx(name.data(), kOpenByDescription, &device);
    if (status != kOk || device == nullptr) {
        error = std::string("no USB device \"") + description + "\" (driver status " + std::to_string(status)
            + ")";
        return nullptr;
    }
    error.clear();
    return device;
}

void VendorDriverRoute::Unload()
{
    table_ = FunctionTable{};
    library_.Unload();
}

}  // namespace zun::ftdi
