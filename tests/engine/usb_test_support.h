#pragma once

#include "fake_ftd2xx/fake_ftdi_environment.h"
#include "library_loaded.h"
#include "zun/engine/libftdi_provider.h"
#include "zun/engine/sim/bus_endpoint.h"
#include "zun/engine/sim/simulated_clock.h"
#include "zun/engine/usb_driver_route.h"
#include "zun/engine/vendor_driver_route.h"

#include <cstdint>
#include <memory>
#include <set>
#include <utility>

namespace zun::test {

inline constexpr const char* kFakeDriverPath = ZUN_FAKE_FTD2XX_PATH;
inline constexpr const char* kIncompleteFakeDriverPath = ZUN_FAKE_FTD2XX_INCOMPLETE_PATH;
inline constexpr const char* kFakeLibFtdiPath = ZUN_FAKE_LIBFTDI_PATH;
// libftdi1 without its asynchronous transfers.
inline constexpr const char* kFakeLibFtdiSyncPath = ZUN_FAKE_LIBFTDI_SYNC_PATH;
inline constexpr const char* kMissingDriverPath = "/nonexistent/libftd2xx.so";
inline constexpr const char* kMissingLibFtdiPath = "/nonexistent/libftdi1.so.2";

// The system's two routes on the given library files: the vendor's library, then libftdi1.
inline ftdi::DriverRoutes Routes(const char* vendorLibrary, const char* libFtdiLibrary)
{
    return {std::make_shared<ftdi::VendorDriverRoute>(vendorLibrary),
            std::make_shared<ftdi::LibFtdiProvider>(libFtdiLibrary)};
}

// The environment the fake driver library sees.
fake_ftdi::Environment& FakeDriver();

// A bus with no EEPROM on it, only a device that pulls the data line low in answer to chosen host
// states: the levels after the n-th Drive since Mark() carry SDA low when n is listed. Since the
// chip samples just before it applies each state, Drive n shapes sample n + 1 of a batch.
class ScriptedBus final : public sim::BusEndpoint {
public:
    explicit ScriptedBus(sim::SimulatedClock& clock) : clock_(clock) {}

    void Mark(std::set<std::uint32_t> pullLowAfter)
    {
        drives_ = 0;
        pullLowAfter_ = std::move(pullLowAfter);
    }

    // A device that holds the clock line low (an unpowered remote does).
    void HoldClockLow(bool hold) { holdClockLow_ = hold; }

    sim::BusLevels Drive(int hostScl, int hostSda) override
    {
        const bool pull = pullLowAfter_.count(drives_++) != 0;
        levels_ = {holdClockLow_ ? 0 : hostScl, pull ? 0 : hostSda};
        return levels_;
    }
    sim::BusLevels Sense() override { return levels_; }
    bool ConsumeOperation() override { return true; }
    void AdvanceMicros(std::uint64_t micros) override { clock_.Advance(micros); }

private:
    sim::SimulatedClock& clock_;
    std::uint32_t drives_ = 0;
    std::set<std::uint32_t> pullLowAfter_;
    bool holdClockLow_ = false;
    sim::BusLevels levels_;
};

}  // namespace zun::test
