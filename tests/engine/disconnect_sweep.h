#pragma once

// Disconnect sweeps over a whole programming cycle, for both links: the box is cut off after n bus
// operations, for n at every point of each stretch where the cycle changes what it does and at
// points spread over the rest. Every cut must end in 1, 2 or 3 (or 0 once the memory has been
// proven), leave nothing open, and let the next cycle start at once and succeed.

#include "zun/engine/memprog.h"
#include "sim_programmer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zun::test {

struct SweepLink {
    // Points the engine at the box over this link.
    std::function<void(SimProgrammer&, TMemProg&)> attach;
    // Nothing of the link is left: no port, device or driver library.
    std::function<::testing::AssertionResult(const SimProgrammer&, const TMemProg&)> nothingOpen;
    // Bus operations after the last sample of the verify read: a cut there comes too late to
    // change the result.
    std::uint64_t operationsAfterLastSample = 0;
};

// The bus operations of a cycle that ends in 0: after each page (256 marks, the write pages then
// the verify pages) and in all.
struct CycleOperations {
    std::vector<std::uint64_t> afterPage;
    std::uint64_t total = 0;
};

inline CycleOperations CountCycleOperations(const SweepLink& link,
                                            const std::vector<std::uint8_t>& image) {
    SimProgrammer box;
    RecordingProgress progress;
    TMemProg prog(&progress);
    link.attach(box, prog);
    prog.Image() = image;
    CycleOperations counted;
    progress.onPendingMessages = [&] { counted.afterPage.push_back(box.model.Operations()); };
    EXPECT_EQ(prog.ProgramMemory(), ResultOk) << prog.LinkError();
    counted.total = box.model.Operations();
    return counted;
}

// Every point of four stretches (the opening, bus recovery and first page; a page between others;
// the random-read set-up with the first verify page; the last verify page and the close), each cut
// to its first and last stretch/2 points when longer; then 'spread' points evenly over the cycle.
inline std::vector<std::uint64_t> SweepPoints(const CycleOperations& ops, std::uint64_t stretch,
                                              std::uint64_t spread) {
    std::set<std::uint64_t> points;
    const auto every = [&](std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t n = from; n < to; ++n) {
            if (to - from <= stretch || n - from < stretch / 2 || to - n <= stretch / 2) {
                points.insert(n);
            }
        }
    };
    every(0, ops.afterPage.at(0));
    every(ops.afterPage.at(0), ops.afterPage.at(1));
    every(ops.afterPage.at(127), ops.afterPage.at(128));
    every(ops.afterPage.at(254), ops.total);
    for (std::uint64_t k = 0; k < spread; ++k) points.insert(ops.total * k / spread);
    return {points.begin(), points.end()};
}

inline void SweepDisconnects(const SweepLink& link, const std::vector<std::uint8_t>& image,
                             std::uint64_t stretch, std::uint64_t spread) {
    const CycleOperations ops = CountCycleOperations(link, image);
    ASSERT_EQ(ops.afterPage.size(), 256u);
    for (const std::uint64_t point : SweepPoints(ops, stretch, spread)) {
        SCOPED_TRACE("disconnected after " + std::to_string(point) + " of " +
                     std::to_string(ops.total) + " operations");
        SimProgrammer box;
        TMemProg prog(nullptr);
        link.attach(box, prog);
        prog.Image() = image;
        box.model.SetDisconnectAfter(point);

        const std::uint8_t result = prog.ProgramMemory();
        if (point + link.operationsAfterLastSample >= ops.total) {
            EXPECT_EQ(result, ResultOk);
        } else {
            EXPECT_TRUE(result == ResultPortError || result == ResultInitError ||
                        result == ResultMemoryError)
                << "result " << int{result};
        }
        // Only a box gone before the first call keeps the link from opening.
        EXPECT_EQ(result == ResultPortError, point == 0) << "result " << int{result};
        EXPECT_TRUE(link.nothingOpen(box, prog));

        // Reconnected, the next cycle starts at once and succeeds. (The box's lines jump to idle
        // as it comes back, which the chip can take as the stop of a page it had latched.)
        box.Reconnect();
        ASSERT_EQ(prog.ProgramMemory(), ResultOk);
        ASSERT_TRUE(std::equal(image.begin(), image.end(), box.model.Memory().begin()));
        EXPECT_TRUE(link.nothingOpen(box, prog));
    }
}

}  // namespace zun::test
