#pragma once

// Disconnect sweeps over a whole programming cycle or backup read, for both links: the box is cut
// off after n bus operations, for n at every point of each stretch where the cycle changes what it
// does and at points spread over the rest. Every cut must end in 1, 2 or 3 (or 0 once the memory
// has been proven, or every byte of a backup read), leave nothing open, and let the next cycle
// start at once and succeed.

#include "sim_programmer.h"
#include "zun/engine/memprog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zun::test {

struct SweepLink {
    // Points the engine at the box over this link.
    std::function<void(SimProgrammer&, TMemProg&)> attach;
    // Nothing of the link is left: no port, device or driver library.
    std::function<::testing::AssertionResult(const SimProgrammer&, const TMemProg&)> nothingOpen;
    // Bus operations after the last one of the final read: a cut there comes too late to change
    // the result.
    std::uint64_t operationsAfterLastSample = 0;
};

// The bus operations of a cycle that ends in 0: after each page (the marks where the host
// processes its messages) and in all.
struct CycleOperations {
    std::vector<std::uint64_t> afterPage;
    std::uint64_t total = 0;
};

// What the memory holds before each run: not the erased state, so that a short image's padding
// has to be written, and read back, to show.
inline constexpr std::uint8_t kSweepFormerContents = 0x5A;

// One run of the engine against the box: ProgramMemory or ReadMemory.
using CycleRun = std::function<std::uint8_t(TMemProg&)>;

inline CycleOperations CountCycleOperations(const SweepLink& link,
                                            const std::vector<std::uint8_t>& memoryBefore,
                                            const CycleRun& run)
{
    SimProgrammer box;
    RecordingProgress progress;
    TMemProg prog(&progress);
    link.attach(box, prog);
    std::copy(memoryBefore.begin(), memoryBefore.end(), box.model.Memory().begin());
    CycleOperations counted;
    progress.onPendingMessages = [&] { counted.afterPage.push_back(box.model.Operations()); };
    EXPECT_EQ(run(prog), ResultOk) << prog.LinkError();
    counted.total = box.model.Operations();
    return counted;
}

// Every point of the stretches between the given page marks (-1: the start; a mark past the last:
// the end), each cut to its first and last stretch/2 points when longer; then 'spread' points
// evenly over the cycle.
inline std::vector<std::uint64_t> SweepPoints(const CycleOperations& ops,
                                              const std::vector<std::pair<int, int>>& stretches,
                                              std::uint64_t stretch, std::uint64_t spread)
{
    std::set<std::uint64_t> points;
    const auto mark = [&](int index) -> std::uint64_t {
        if (index < 0)
            return 0;
        const auto i = static_cast<std::size_t>(index);
        return i < ops.afterPage.size() ? ops.afterPage[i] : ops.total;
    };
    for (const auto& [fromMark, toMark] : stretches) {
        const std::uint64_t from = mark(fromMark);
        const std::uint64_t to = mark(toMark);
        for (std::uint64_t n = from; n < to; ++n) {
            if (to - from <= stretch || n - from < stretch / 2 || to - n <= stretch / 2) {
                points.insert(n);
            }
        }
    }
    for (std::uint64_t k = 0; k < spread; ++k)
        points.insert(ops.total * k / spread);
    return {points.begin(), points.end()};
}

inline std::vector<std::uint8_t> FormerMemory()
{
    return std::vector<std::uint8_t>(sim::Eeprom24C16Model::kSize, kSweepFormerContents);
}

// Runs 'run' once for every point on a fresh box holding 'memoryBefore', cut off after that many
// bus operations. A run ends in 0 only when the cut came too late to change the result, otherwise
// in a failure code, a port error only for a box gone before the first call; 'leftRight' judges
// what it left for its result, and nothing of the link may stay open. Reconnected, the next run
// starts at once, ends in 0 and leaves what a whole run leaves. (The box's lines jump to idle as it
// comes back, which the chip can take as the stop of a page it had latched.)
inline void
SweepCuts(const SweepLink& link, const std::vector<std::uint8_t>& memoryBefore, const CycleRun& run,
          const CycleOperations& ops, const std::vector<std::uint64_t>& points,
          const std::function<::testing::AssertionResult(const SimProgrammer&, std::uint8_t)>& leftRight)
{
    for (const std::uint64_t point : points) {
        SCOPED_TRACE("disconnected after " + std::to_string(point) + " of " + std::to_string(ops.total)
                     + " operations");
        SimProgrammer box;
        TMemProg prog(nullptr);
        link.attach(box, prog);
        std::copy(memoryBefore.begin(), memoryBefore.end(), box.model.Memory().begin());
        box.model.SetDisconnectAfter(point);

        const std::uint8_t result = run(prog);
        if (point + link.operationsAfterLastSample >= ops.total) {
            EXPECT_EQ(result, ResultOk);
        } else {
            EXPECT_TRUE(result == ResultPortError || result == ResultInitError || result == ResultMemoryError)
                << "result " << int{result};
        }
        EXPECT_TRUE(leftRight(box, result));
        EXPECT_EQ(result == ResultPortError, point == 0) << "result " << int{result};
        EXPECT_TRUE(link.nothingOpen(box, prog));

        box.Reconnect();
        ASSERT_EQ(run(prog), ResultOk);
        ASSERT_TRUE(leftRight(box, ResultOk));
        EXPECT_TRUE(link.nothingOpen(box, prog));
    }
}

// Programming cycles cut at every point: a 0 only when the cut came too late to matter and the
// memory equals the image padded with 0xFF.
inline void SweepDisconnects(const SweepLink& link, const std::vector<std::uint8_t>& image,
                             std::uint64_t stretch, std::uint64_t spread)
{
    const CycleRun program = [&image](TMemProg& prog) {
        prog.Image() = image;
        return prog.ProgramMemory();
    };
    const std::vector<std::uint8_t> memoryBefore = FormerMemory();
    const CycleOperations ops = CountCycleOperations(link, memoryBefore, program);
    ASSERT_EQ(ops.afterPage.size(), 256u);
    // The opening, bus recovery and first page; a page between others; the random-read set-up
    // with the first verify page; the last verify page and the close.
    const std::vector<std::pair<int, int>> stretches = {{-1, 0}, {0, 1}, {127, 128}, {254, 256}};
    const auto expected = ExpectedMemory(image);
    SweepCuts(link, memoryBefore, program, ops, SweepPoints(ops, stretches, stretch, spread),
              [&expected](const SimProgrammer& box, std::uint8_t result) {
                  if (result != ResultOk
                      || std::equal(box.model.Memory().begin(), box.model.Memory().end(), expected.begin())) {
                      return ::testing::AssertionSuccess();
                  }
                  return ::testing::AssertionFailure() << "the memory differs from the padded image";
              });
}

// Backup reads cut at every point: a backup only when every byte was read (then it equals the
// memory), otherwise a failure code and no backup at all.
inline void SweepBackupReads(const SweepLink& link, const std::vector<std::uint8_t>& memory,
                             std::uint64_t stretch, std::uint64_t spread)
{
    std::vector<std::uint8_t> backup;
    const CycleRun read = [&backup](TMemProg& prog) {
        backup.assign(3, 0x11);
        return prog.ReadMemory(backup);
    };
    const CycleOperations ops = CountCycleOperations(link, memory, read);
    ASSERT_EQ(ops.afterPage.size(), 128u);
    ASSERT_EQ(backup, memory);
    // The opening, bus recovery, random-read set-up and first page; a page between others; the
    // last page and the close.
    const std::vector<std::pair<int, int>> stretches = {{-1, 0}, {63, 64}, {126, 128}};
    SweepCuts(link, memory, read, ops, SweepPoints(ops, stretches, stretch, spread),
              [&backup, &memory](const SimProgrammer&, std::uint8_t result) {
                  if (result == ResultOk) {
                      if (backup == memory)
                          return ::testing::AssertionSuccess();
                      return ::testing::AssertionFailure() << "the backup differs from the memory";
                  }
                  if (backup.empty())
                      return ::testing::AssertionSuccess();
                  return ::testing::AssertionFailure() << backup.size() << " bytes left as a backup";
              });
}

}  // namespace zun::test
