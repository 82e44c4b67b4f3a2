// The bus trace of a whole cycle on every link: bounded to well under 4 MiB, its times those of the
// simulated hardware (20 us per serial line call; 2 us per USB state, the FT232R's state clock at
// divisor 96), and a Value Change Dump with the six signals.

#include "cycle_links.h"
#include "sim_programmer.h"
#include "zun/engine/bus_trace.h"
#include "zun/engine/memprog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zun::test {
namespace {

class WholeCycleTrace : public ::testing::TestWithParam<CycleLink> {};

TEST_P(WholeCycleTrace, IsBoundedAndKeepsTheHardwaresTimes)
{
    LinkedProgrammer programmer(GetParam());
    programmer.prog.Image() = PatternImage(2048, 1);
    ASSERT_EQ(programmer.prog.ProgramMemory(), ResultOk);
    const BusTrace& trace = programmer.prog.Trace();
    EXPECT_FALSE(trace.Truncated());
    EXPECT_LT(trace.Bytes(), std::size_t{4} << 20);

    const std::vector<BusTrace::Change> changes = trace.Changes();
    ASSERT_GT(changes.size(), 100000u);
    const bool usb = GetParam().usbRoute != nullptr;
    std::uint64_t shortest = UINT64_MAX;
    for (std::size_t i = 1; i < changes.size(); ++i) {
        ASSERT_GT(changes[i].micros, changes[i - 1].micros) << i;
        shortest = std::min(shortest, changes[i].micros - changes[i - 1].micros);
    }
    // A serial line call every 20 us; a USB state every 2 us.
    EXPECT_EQ(shortest, usb ? 2u : 20u);
    // The trace spans the cycle as the simulated clock measured it (the trace starts at the link's
    // first line call, the clock before the opening).
    const std::uint64_t cycleMicros = programmer.box.clock.Micros();
    EXPECT_LE(changes.back().micros, cycleMicros);
    EXPECT_GT(changes.back().micros, cycleMicros * 9 / 10);
}

TEST_P(WholeCycleTrace, IsAValueChangeDumpOfSixSignals)
{
    LinkedProgrammer programmer(GetParam());
    programmer.prog.Image() = PatternImage(64, 1);
    ASSERT_EQ(programmer.prog.ProgramMemory(), ResultOk);
    const std::string vcd = programmer.prog.Trace().Vcd();
    for (const char* part :
         {"$timescale 1 us $end", "$var wire 1 ! scl_driven $end", "$var wire 1 \" sda_driven $end",
          "$var wire 1 # scl_read $end", "$var wire 1 $ sda_read $end", "$var wire 1 % scl $end",
          "$var wire 1 & sda $end", "$enddefinitions $end",
          "#0\n$dumpvars\n1!\n1\"\n1#\n1$\n1%\n1&\n$end\n"}) {
        EXPECT_NE(vcd.find(part), std::string::npos) << part;
    }

    // Switched off, nothing is recorded; a new cycle starts a new trace.
    programmer.prog.SetTracing(false);
    ASSERT_EQ(programmer.prog.ProgramMemory(), ResultOk);
    EXPECT_TRUE(programmer.prog.Trace().Empty());
}

INSTANTIATE_TEST_SUITE_P(Links, WholeCycleTrace, ::testing::ValuesIn(kLinks),
                         [](const ::testing::TestParamInfo<CycleLink>& instance) {
                             return std::string(instance.param.name);
                         });

}  // namespace
}  // namespace zun::test
