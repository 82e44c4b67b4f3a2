#pragma once

// The two routes of the USB link to the chip, for tests that must hold on both: the vendor's
// driver library, and libftdi1 when the vendor's is missing. Both are fakes built here, running
// the same simulated chip.

#include "usb_test_support.h"
#include "zun/engine/libftdi_provider.h"
#include "zun/engine/memprog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace zun::test {

struct UsbRoute {
    const char* name;
    const char* driverLibrary;  // the vendor's
    const char* libFtdiLibrary;
    bool libFtdi;  // the route the link takes with these two
    // libftdi1 by synchronous reads: a batch goes out in windows of the chip's buffer of samples.
    bool windowed;
};
inline void PrintTo(const UsbRoute& route, std::ostream* os)
{
    *os << route.name;
}

inline const UsbRoute kVendorRoute = {"Vendor", kFakeDriverPath, kFakeLibFtdiPath, false, false};
inline const UsbRoute kLibFtdiRoute = {"LibFtdi", kMissingDriverPath, kFakeLibFtdiPath, true, false};
inline const UsbRoute kLibFtdiSyncRoute = {"LibFtdiSync", kMissingDriverPath, kFakeLibFtdiSyncPath, true,
                                           true};
// Both libraries there: the vendor's is chosen; the vendor's missing: libftdi1.
inline const UsbRoute kUsbRoutes[] = {kVendorRoute, kLibFtdiRoute, kLibFtdiSyncRoute};

inline void UseRoute(TMemProg& prog, const UsbRoute& route)
{
    prog.SetUsbDriverRoutes(Routes(route.driverLibrary, route.libFtdiLibrary));
}

// The link's batches as they reached the chip. On libftdi1 by synchronous reads a batch longer than
// the sample window goes out in pieces of the window and a rest, joined back here (no batch of the
// link is a multiple of the window).
inline std::vector<std::uint32_t> Batches(const UsbRoute& route)
{
    const std::vector<std::uint32_t>& writes = FakeDriver().counters.writeLengths;
    if (!route.windowed)
        return writes;
    std::vector<std::uint32_t> batches;
    bool continued = false;
    for (const std::uint32_t length : writes) {
        if (continued)
            batches.back() += length;
        else
            batches.push_back(length);
        continued = length == ftdi::LibFtdiProvider::kSampleWindow;
    }
    return batches;
}

// What the link asks of libftdi1 when it opens, on either build of the library: as on the vendor's
// route; the purge of mask 4 touches neither queue, so nothing of it reaches the chip; the
// time-outs stay in the context; the latch of the idle levels is one synchronous exchange.
inline std::vector<std::string> LibFtdiOpeningCalls()
{
    return {
        "ftdi_new",
        "ftdi_usb_open_desc(0403,6001,USB ZUN-Programmer [v.1.0])",
        "ftdi_read_data_set_chunksize(40960)",
        "ftdi_write_data_set_chunksize(40960)",
        "ftdi_set_bitmode(0x00,4)",
        "ftdi_write_data(1)",
        "ftdi_read_data(1)",
        "ftdi_set_bitmode(0xB7,4)",
        "ftdi_set_baudrate(7813)",
        "ftdi_set_latency_timer(1)",
    };
}

// Neither driver library is left loaded, no device open, no libftdi1 context or transfer alive.
inline ::testing::AssertionResult NothingOfTheUsbLinkLeft()
{
    const fake_ftdi::Counters& counters = FakeDriver().counters;
    if (counters.openHandles != 0 || counters.libFtdiContexts != 0 || counters.transfersPending != 0)
        return ::testing::AssertionFailure()
            << counters.openHandles << " devices, " << counters.libFtdiContexts << " libftdi1 contexts and "
            << counters.transfersPending << " transfers left";
    if (LibraryLoaded(kFakeDriverPath) || LibraryLoaded(kIncompleteFakeDriverPath)
        || LibraryLoaded(kFakeLibFtdiPath) || LibraryLoaded(kFakeLibFtdiSyncPath))
        return ::testing::AssertionFailure() << "a driver library is left loaded";
    return ::testing::AssertionSuccess();
}

// Names the instances of a test over the routes.
struct RouteName {
    std::string operator()(const ::testing::TestParamInfo<UsbRoute>& instance) const
    {
        return instance.param.name;
    }
};

// Names the instances of a test over the routes and a table: the route, then the row's name.
struct RouteAndRowName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<UsbRoute, Row>>& info) const
    {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    }
};

}  // namespace zun::test
