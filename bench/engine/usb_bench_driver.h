#pragma once

// The USB link's driver libraries in the benchmark: the fake vendor driver and the fake libftdi1
// of the engine tests, loaded by file name as the engine loads the real ones.

#include "fake_ftd2xx/fake_ftdi_environment.h"
#include "zun/engine/libftdi_provider.h"
#include "zun/engine/usb_driver_route.h"
#include "zun/engine/vendor_driver_route.h"

#include <memory>

namespace zun::bench {

inline constexpr const char* kFakeDriverPath = ZUN_FAKE_FTD2XX_PATH;
inline constexpr const char* kFakeLibFtdiPath = ZUN_FAKE_LIBFTDI_PATH;
// The vendor's library missing: the link takes libftdi1.
inline constexpr const char* kNoDriverPath = "/nonexistent/libftd2xx.so";

// The vendor's route on the given library, then libftdi1 on the fake.
inline ftdi::DriverRoutes Routes(const char* vendorLibrary, const char* libFtdiLibrary = kFakeLibFtdiPath)
{
    return {std::make_shared<ftdi::VendorDriverRoute>(vendorLibrary),
            std::make_shared<ftdi::LibFtdiProvider>(libFtdiLibrary)};
}

inline fake_ftdi::Environment& FakeDriver()
{
    return *zun_fake_ftdi_environment();
}

}  // namespace zun::bench
