#include "disconnect_sweep.h"
#include "zun/engine/memprog.h"
#include "sim_programmer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zun {
namespace {

TEST(DisconnectSweep, EveryPointOfTheCycleEndsInAFailureCodeWithNothingOpen) {
    // Every byte has a 0 bit where a lost line reads 1, and the last bit read is 0.
    const std::vector<std::uint8_t> image = test::PatternImage(2048, 2);
    ASSERT_EQ(image.back() & 1, 0);

    test::SweepLink com;
    com.attach = [](test::SimProgrammer& box, TMemProg& prog) { box.Attach(prog); };
    com.nothingOpen = [](const test::SimProgrammer& box, const TMemProg& prog) {
        if (prog.LinkOpen() || box.openPorts != 0) {
            return ::testing::AssertionFailure() << box.openPorts << " ports left open";
        }
        return ::testing::AssertionSuccess();
    };
    // The last data bit's sample is followed by its acknowledge clock (6 line calls), the stop
    // condition (4) and the close (2).
    com.operationsAfterLastSample = 12;
    // A COM cycle is some 240000 line calls, 46 per byte: 50 points at each end of a stretch
    // cover every call of a condition and a whole byte.
    test::SweepDisconnects(com, image, 100, 120);
}

}  // namespace
}  // namespace zun
