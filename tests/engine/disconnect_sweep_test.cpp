#include "memprog.h"
#include "sim_programmer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace zun {
namespace {

// Line calls after the last data bit of the verify read has been sampled: the acknowledge clock of
// the last byte (6), the stop condition (4) and closing the link (2). A disconnect there cannot
// change the result any more.
constexpr std::uint64_t kCallsAfterLastSample = 12;

// Disconnect points over a cycle of 'total' operations: every one of the first hundred, where
// opening and the bus recovery are, the tail, and 200 spread evenly in between.
std::vector<std::uint64_t> SweepPoints(std::uint64_t total) {
    std::set<std::uint64_t> points;
    for (std::uint64_t n = 0; n < 100 && n <= total; ++n) points.insert(n);
    for (std::uint64_t n = total > 16 ? total - 16 : 0; n <= total; ++n) points.insert(n);
    for (std::uint64_t k = 0; k < 200; ++k) points.insert(100 + (total - 100) * k / 200);
    return {points.begin(), points.end()};
}

TEST(DisconnectSweep, EveryPointOfTheCycleEndsInAFailureCodeWithNothingOpen) {
    // Every byte has a 0 bit where a lost line reads 1, and the last bit read is 0.
    const std::vector<std::uint8_t> image = test::PatternImage(2048, 2);
    ASSERT_EQ(image.back() & 1, 0);

    std::uint64_t total = 0;
    {
        test::SimProgrammer sim;
        TMemProg prog(nullptr);
        sim.Attach(prog);
        prog.Image() = image;
        ASSERT_EQ(prog.ProgramMemory(), ResultOk);
        total = sim.model.Operations();
    }

    const std::vector<std::uint64_t> points = SweepPoints(total);
    ASSERT_GE(points.size(), 300u);
    for (const std::uint64_t point : points) {
        test::SimProgrammer sim;
        TMemProg prog(nullptr);
        sim.Attach(prog);
        prog.Image() = image;
        sim.model.SetDisconnectAfter(point);
        const std::uint8_t result = prog.ProgramMemory();
        if (point + kCallsAfterLastSample >= total) {
            EXPECT_EQ(result, ResultOk) << "disconnect after " << point << " of " << total;
        } else {
            EXPECT_TRUE(result == ResultPortError || result == ResultInitError ||
                        result == ResultMemoryError)
                << "disconnect after " << point << " of " << total << " gave " << int{result};
        }
        EXPECT_EQ(result == ResultPortError, point == 0) << point;
        EXPECT_FALSE(prog.LinkOpen()) << point;
        EXPECT_EQ(sim.openPorts, 0) << point;

        // Reconnected, the next cycle starts at once and succeeds. (The box's lines jump to idle
        // as it comes back, which the chip can take as the stop of a page it had latched.)
        sim.Reconnect();
        ASSERT_EQ(prog.ProgramMemory(), ResultOk) << "after a disconnect at " << point;
        ASSERT_TRUE(std::equal(image.begin(), image.end(), sim.model.Memory().begin())) << point;
    }
}

}  // namespace
}  // namespace zun
