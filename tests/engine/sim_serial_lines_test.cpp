#include "zun/engine/sim/eeprom_model.h"
#include "zun/engine/sim/sim_serial_lines.h"
#include "zun/engine/sim/simulated_clock.h"

#include <gtest/gtest.h>

namespace zun::sim {
namespace {

class SimLines : public ::testing::Test {
protected:
    SimulatedClock clock;
    Eeprom24C16Model model{clock};
    SimSerialLines::Counters counters;
    SimSerialLines lines{model, 20, &counters};
};

TEST_F(SimLines, OutputsStartReleasedLikeTheIdleBus)
{
    bool ok = false;
    EXPECT_TRUE(lines.ReadCts(ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(lines.ReadDsr(ok));
    ASSERT_TRUE(lines.SetRts(true));
    EXPECT_EQ(model.HostClockPulses(), 0u) << "asserting an asserted line is no clock pulse";
}

TEST_F(SimLines, RtsDrivesTheClockAndDtrTheData)
{
    bool ok = false;
    lines.SetRts(false);
    EXPECT_EQ(model.Sense().scl, 0);
    EXPECT_FALSE(lines.ReadDsr(ok));
    EXPECT_TRUE(lines.ReadCts(ok));
    lines.SetDtr(false);
    EXPECT_EQ(model.Sense().sda, 0);
    EXPECT_FALSE(lines.ReadCts(ok));
    lines.SetRts(true);
    EXPECT_TRUE(lines.ReadDsr(ok));
    EXPECT_EQ(model.HostClockPulses(), 1u);
    lines.SetDtr(true);  // data rising while the clock is high: a stop condition
    EXPECT_EQ(model.Stops(), 1u);
}

TEST_F(SimLines, CtsFollowsTheBusNotTheHostOutput)
{
    model.SetFault(Eeprom24C16Model::Fault::DataStuckLow);
    bool ok = false;
    lines.SetDtr(true);
    EXPECT_FALSE(lines.ReadCts(ok));
    EXPECT_TRUE(ok);
}

TEST_F(SimLines, EveryCallCostsTimeAndCounts)
{
    bool ok = false;
    lines.SetRts(false);
    lines.SetDtr(false);
    lines.ReadCts(ok);
    lines.ReadCts(ok);
    lines.ReadDsr(ok);
    EXPECT_EQ(clock.Micros(), 100u);
    EXPECT_EQ(model.Operations(), 5u);
    EXPECT_EQ(counters.rtsChanges, 1u);
    EXPECT_EQ(counters.dtrChanges, 1u);
    EXPECT_EQ(counters.ctsReadings, 2u);
    EXPECT_EQ(counters.dsrReadings, 1u);
    EXPECT_EQ(counters.Total(), 5u);
}

TEST_F(SimLines, AfterTheDisconnectEveryCallFailsButTimeStillPasses)
{
    model.SetDisconnectAfter(1);
    EXPECT_TRUE(lines.SetRts(false));
    EXPECT_FALSE(lines.SetRts(true));
    EXPECT_FALSE(lines.SetDtr(false));
    bool ok = true;
    lines.ReadCts(ok);
    EXPECT_FALSE(ok);
    ok = true;
    lines.ReadDsr(ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(model.Sense().scl, 0) << "a failed call does not reach the bus";
    EXPECT_EQ(clock.Micros(), 100u);
    EXPECT_EQ(counters.Total(), 5u);
}

}  // namespace
}  // namespace zun::sim
