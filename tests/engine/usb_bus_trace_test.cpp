// The USB link puts the same traffic on the bus as the tables of a programming cycle: each phase
// goes out as one batch, and the model, following SCL and SDA state by state, must see exactly the
// page writes, the polling attempts and the one sequential verify read.

#include "bus_tables.h"
#include "memprog.h"
#include "sim_programmer.h"
#include "usb_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace zun::test {
namespace {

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

TEST(UsbBusTrace, WholeCycleFollowsThePageWritePollingAndVerifyTables) {
    SimProgrammer box;
    TMemProg prog(nullptr);
    box.Attach(prog, "USB");
    prog.SetDriverLibraryName(kFakeDriverPath);
    FakeDriver().Reset(&box.model);
    box.model.SetTracing(true);
    prog.Image() = PatternImage(1000, 5);
    ASSERT_EQ(prog.ProgramMemory(), ResultOk) << prog.LinkError();
    FakeDriver().Reset(nullptr);

    const std::vector<std::uint8_t> memory = ExpectedMemory(prog.Image());
    const Trace& trace = box.model.Trace();
    std::size_t at = 0;
    ASSERT_TRUE(Consume(trace, at, RecoveryTable()));
    for (std::uint32_t address = 0; address < 2048; address += 16) {
        ASSERT_TRUE(Consume(trace, at, PageWriteTable(address, memory.data() + address)))
            << "page at " << address;
        std::size_t refused = 0;
        while (Consume(trace, at, PollAttemptTable(address, false))) ++refused;
        ASSERT_TRUE(Consume(trace, at, PollAttemptTable(address, true))) << "page at " << address;
        // 1 ms per exchange against tWR = 5 ms.
        EXPECT_GE(refused, 4u) << "page at " << address;
    }
    ASSERT_TRUE(Consume(trace, at, VerifyReadTable(memory.data(), 2048)));
    EXPECT_EQ(at, trace.size()) << "nothing after the verify read's stop";
}

}  // namespace
}  // namespace zun::test
