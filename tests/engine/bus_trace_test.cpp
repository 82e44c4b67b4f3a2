#include "bus_trace_match.h"
#include "sim_programmer.h"
#include "zun/engine/memprog.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace zun {
namespace {

TEST(BusTrace, WholeCycleFollowsThePageWritePollingAndVerifyTables)
{
    test::SimProgrammer sim;
    TMemProg prog(nullptr);
    sim.Attach(prog);
    sim.model.SetTracing(true);
    prog.Image() = test::PatternImage(1000, 5);
    ASSERT_EQ(prog.ProgramMemory(), ResultOk);

    std::vector<std::size_t> refused;
    ASSERT_TRUE(test::MatchesCycleTables(sim.model.Trace(), test::ExpectedMemory(prog.Image()), refused));
    // The EEPROM is busy for tWR after each page's stop: a write cycle of 5 ms outlasts one
    // attempt of 56 line calls at 20 us each.
    for (std::size_t page = 0; page < refused.size(); ++page) {
        EXPECT_GE(refused[page], 1u) << "page " << page;
    }
    EXPECT_EQ(std::accumulate(refused.begin(), refused.end(), std::size_t{0}), sim.model.RefusedSelects());
}

TEST(BusTrace, ReadMemoryReadsLikeTheVerifyPass)
{
    test::SimProgrammer sim;
    TMemProg prog(nullptr);
    sim.Attach(prog);
    for (std::size_t i = 0; i < 2048; ++i)
        sim.model.Memory()[i] = static_cast<std::uint8_t>(i);
    sim.model.SetTracing(true);
    std::vector<std::uint8_t> memory;
    ASSERT_EQ(prog.ReadMemory(memory), ResultOk);
    const std::vector<std::uint8_t> chip(sim.model.Memory().begin(), sim.model.Memory().end());
    EXPECT_TRUE(sim.model.Trace() == test::MemoryReadTable(chip));
    EXPECT_EQ(memory, chip);
}

}  // namespace
}  // namespace zun
