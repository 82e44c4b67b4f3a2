#include "bus_tables.h"
#include "memprog.h"
#include "sim_programmer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zun {
namespace {

using test::Trace;

// Compares the next events of a trace with a table and moves past them.
::testing::AssertionResult Consume(const Trace& trace, std::size_t& at, const Trace& table) {
    if (trace.size() - at < table.size()) {
        return ::testing::AssertionFailure() << "trace ends at event " << trace.size();
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!(trace[at + i] == table[i])) {
            return ::testing::AssertionFailure() << "event " << at + i << " differs from the table";
        }
    }
    at += table.size();
    return ::testing::AssertionSuccess();
}

TEST(BusTrace, WholeCycleFollowsThePageWritePollingAndVerifyTables) {
    test::SimProgrammer sim;
    TMemProg prog(nullptr);
    sim.Attach(prog);
    sim.model.SetTracing(true);
    prog.Image() = test::PatternImage(1000, 5);
    ASSERT_EQ(prog.ProgramMemory(), ResultOk);

    const std::vector<std::uint8_t> memory = test::ExpectedMemory(prog.Image());
    const Trace& trace = sim.model.Trace();
    std::size_t at = 0;
    ASSERT_TRUE(Consume(trace, at, test::RecoveryTable()));
    std::size_t refusedAttempts = 0;
    for (std::uint32_t address = 0; address < 2048; address += 16) {
        ASSERT_TRUE(Consume(trace, at, test::PageWriteTable(address, memory.data() + address)))
            << "page at " << address;
        // The EEPROM is busy for tWR after the page's stop: the first attempts go unanswered.
        std::size_t attempts = 0;
        while (Consume(trace, at, test::PollAttemptTable(address, false))) ++attempts;
        ASSERT_TRUE(Consume(trace, at, test::PollAttemptTable(address, true))) << "page at " << address;
        EXPECT_GE(attempts, 1u) << "a write cycle of 5 ms outlasts one attempt";
        refusedAttempts += attempts;
    }
    EXPECT_EQ(refusedAttempts, sim.model.RefusedSelects());
    ASSERT_TRUE(Consume(trace, at, test::VerifyReadTable(memory.data(), 2048)));
    EXPECT_EQ(at, trace.size()) << "nothing after the verify read's stop";
}

TEST(BusTrace, ReadMemoryReadsLikeTheVerifyPass) {
    test::SimProgrammer sim;
    TMemProg prog(nullptr);
    sim.Attach(prog);
    for (std::size_t i = 0; i < 2048; ++i) sim.model.Memory()[i] = static_cast<std::uint8_t>(i);
    sim.model.SetTracing(true);
    std::vector<std::uint8_t> memory;
    ASSERT_EQ(prog.ReadMemory(memory), ResultOk);
    Trace expected = test::RecoveryTable();
    const Trace read = test::VerifyReadTable(sim.model.Memory().data(), 2048);
    expected.insert(expected.end(), read.begin(), read.end());
    EXPECT_TRUE(sim.model.Trace() == expected);
}

}  // namespace
}  // namespace zun
