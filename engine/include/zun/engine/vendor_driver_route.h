#pragma once

#include "zun/engine/dynamic_library.h"
#include "zun/engine/ftdi_driver.h"
#include "zun/engine/usb_driver_route.h"

#include <string>

namespace zun::ftdi {

// The chip maker's own driver library (D2XX): its eleven functions bound by name, the device opened
// by its description through the library's own open.
class VendorDriverRoute final : public DriverRoute {
public:
    explicit VendorDriverRoute(std::string libraryName = DefaultLibraryName());
    ~VendorDriverRoute() override;

    std::string Name() const override { return "D2XX (" + libraryName_ + ")"; }
    LoadResult Load(std::string& error) override;
    bool IsLoaded() const override { return library_.IsLoaded(); }
    Handle Open(const char* description, const MillisecondClock& clock, std::string& error) override;
    const FunctionTable& Table() const override { return table_; }
    void Unload() override;

private:
    std::string libraryName_;
    DynamicLibrary library_;
    FunctionTable table_;
};

}  // namespace zun::ftdi
