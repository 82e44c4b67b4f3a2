#include "disconnect_sweep.h"
#include "sim_programmer.h"
#include "zun/engine/memprog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zun {
namespace {

test::SweepLink ComSweepLink()
{
    test::SweepLink com;
    com.attach = [](test::SimProgrammer& box, TMemProg& prog) { box.Attach(prog); };
    com.nothingOpen = [](const test::SimProgrammer& box, const TMemProg& prog) {
        if (prog.LinkOpen() || box.openPorts != 0) {
            return ::testing::AssertionFailure() << box.openPorts << " ports left open";
        }
        return ::testing::AssertionSuccess();
    };
    // The last byte's acknowledge clock (6 line calls) still belongs to the read: a port that
    // fails there fails the read. Only the stop condition (4) and the close (2) come too late.
    com.operationsAfterLastSample = 6;
    return com;
}

TEST(DisconnectSweep, EveryPointOfTheCycleEndsInAFailureCodeWithNothingOpen)
{
    // Every byte has a 0 bit where a lost line reads 1, and the last bit read is 0.
    const std::vector<std::uint8_t> image = test::PatternImage(2048, 2);
    ASSERT_EQ(image.back() & 1, 0);
    // A COM cycle is some 240000 line calls, 46 per byte: 50 points at each end of a stretch
    // cover every call of a condition and a whole byte.
    test::SweepDisconnects(ComSweepLink(), image, 100, 120);
}

TEST(DisconnectSweep, AShortImageIsProvenOnlyWhenItsPaddingWasReadBack)
{
    // Past the image the verify expects 0xFF, which is also what a lost line reads.
    test::SweepDisconnects(ComSweepLink(), test::PatternImage(100, 2), 100, 60);
}

TEST(DisconnectSweep, ABackupIsKeptOnlyWhenEveryByteWasRead)
{
    const std::vector<std::uint8_t> memory = test::PatternImage(2048, 6);
    ASSERT_EQ(memory.back() & 1, 0);
    test::SweepBackupReads(ComSweepLink(), memory, 100, 60);
}

}  // namespace
}  // namespace zun
