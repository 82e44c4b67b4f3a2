#pragma once

#include "usb_test_support.h"
#include "zun/engine/usb_link.h"

#include "zun/engine/sim/simulated_clock.h"
#include "zun/engine/timing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace zun::test {

// One USB link on the fake driver, wired to a scripted bus, on simulated time.
class UsbLinkFixture : public ::testing::Test {
protected:
    UsbLinkFixture() { FakeDriver().Reset(&bus_, &clock_); }
    ~UsbLinkFixture() override
    {
        link_.Close();
        FakeDriver().Reset(nullptr);
    }

    fake_ftdi::Counters& Counters() { return FakeDriver().counters; }
    fake_ftdi::Options& Options() { return FakeDriver().options; }

    // Opens the link, then lets the device answer the following host states as listed and
    // forgets the opening's traffic.
    void OpenAndScript(std::set<std::uint32_t> pullLowAfter = {})
    {
        ASSERT_TRUE(link_.Open()) << link_.OpenError();
        bus_.Mark(std::move(pullLowAfter));
        Counters().writeLengths.clear();
        Counters().calls.clear();
        Counters().queueQueries = 0;
    }

    std::vector<std::uint32_t>& WriteLengths() { return Counters().writeLengths; }

    sim::SimulatedClock clock_;
    ScriptedBus bus_{clock_};
    TTiming pollTimer_{&clock_};
    TTiming readBackTimer_{&clock_};
    // The vendor's route alone: no libftdi1 to fall back on.
    UsbLink link_{Routes(kFakeDriverPath, kMissingLibFtdiPath), pollTimer_, readBackTimer_};
};

// A USB link on libftdi1 alone (the vendor's library missing), on the given build of it.
class LibFtdiLinkFixture : public UsbLinkFixture {
protected:
    explicit LibFtdiLinkFixture(const char* library)
        : libFtdiLink_(Routes(kMissingDriverPath, library), pollTimer_, readBackTimer_)
    {}
    ~LibFtdiLinkFixture() override { libFtdiLink_.Close(); }

    // Opens the link and forgets the opening's traffic.
    void OpenAndForget()
    {
        ASSERT_TRUE(libFtdiLink_.Open()) << libFtdiLink_.OpenError();
        Counters().writeLengths.clear();
        Counters().calls.clear();
        Counters().exchanges = 0;
    }

    UsbLink libFtdiLink_;
};

// Names the instances of a parameterised test after their table rows' 'name'.
struct RowName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const
    {
        return row.param.name;
    }
};

}  // namespace zun::test
