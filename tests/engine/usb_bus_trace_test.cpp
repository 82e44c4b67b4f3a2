// The USB link puts the same traffic on the bus as the tables of a programming cycle, on both of its
// routes (the vendor's driver library and libftdi1): each phase
// goes out as one batch, and the model, following SCL and SDA state by state, must see exactly the
// page writes, the polling attempts and the one sequential verify read.

#include "bus_trace_match.h"
#include "sim_programmer.h"
#include "usb_routes.h"
#include "usb_test_support.h"
#include "zun/engine/memprog.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace zun::test {
namespace {

class UsbBusTrace : public ::testing::TestWithParam<UsbRoute> {
protected:
    UsbBusTrace()
    {
        box_.Attach(prog_, "USB");
        UseRoute(prog_, GetParam());
        FakeDriver().Reset(&box_.model, &box_.clock);
        box_.model.SetTracing(true);
    }
    ~UsbBusTrace() override { FakeDriver().Reset(nullptr); }

    SimProgrammer box_;
    TMemProg prog_{nullptr};
};

TEST_P(UsbBusTrace, WholeCycleFollowsThePageWritePollingAndVerifyTables)
{
    prog_.Image() = PatternImage(1000, 5);
    ASSERT_EQ(prog_.ProgramMemory(), ResultOk) << prog_.LinkError();

    std::vector<std::size_t> refused;
    ASSERT_TRUE(MatchesCycleTables(box_.model.Trace(), ExpectedMemory(prog_.Image()), refused));
    // 1 ms per exchange against tWR = 5 ms.
    for (std::size_t page = 0; page < refused.size(); ++page) {
        EXPECT_GE(refused[page], 4u) << "page " << page;
    }
    EXPECT_EQ(std::accumulate(refused.begin(), refused.end(), std::size_t{0}), box_.model.RefusedSelects());
}

TEST_P(UsbBusTrace, ReadMemoryReadsLikeTheVerifyPass)
{
    for (std::size_t i = 0; i < 2048; ++i) {
        box_.model.Memory()[i] = static_cast<std::uint8_t>(i * 3 + 1);
    }
    std::vector<std::uint8_t> memory;
    ASSERT_EQ(prog_.ReadMemory(memory), ResultOk) << prog_.LinkError();
    const std::vector<std::uint8_t> chip(box_.model.Memory().begin(), box_.model.Memory().end());
    EXPECT_TRUE(box_.model.Trace() == MemoryReadTable(chip));
    EXPECT_EQ(memory, chip);
}

INSTANTIATE_TEST_SUITE_P(Routes, UsbBusTrace, ::testing::ValuesIn(kUsbRoutes), RouteName());

}  // namespace
}  // namespace zun::test
