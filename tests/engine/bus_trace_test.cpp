#include "bus_trace_match.h"
#include "sim_programmer.h"
#include "zun/engine/memprog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <ostream>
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

// ---- The bus pair of the serial link ----------------------------------------------------------

using Call = BusTrace::LineCall;

struct LineEvent {
    Call call;
    std::uint8_t levels;  // the four recorded levels after the call
};

struct BusPairCase {
    const char* name;
    std::vector<LineEvent> events;  // one every 10 us from 0 on
    std::vector<int> scl;  // the bus pair after each event
    std::vector<int> sda;
};
void PrintTo(const BusPairCase& row, std::ostream* os)
{
    *os << row.name;
}

constexpr std::uint8_t kScl = BusTrace::kSclDriven;
constexpr std::uint8_t kSda = BusTrace::kSdaDriven;
constexpr std::uint8_t kSclIn = BusTrace::kSclRead;
constexpr std::uint8_t kSdaIn = BusTrace::kSdaRead;

const BusPairCase kBusPairCases[] = {
    // The remote's acknowledge, read while the clock is high, holds the data line low from the
    // clock's fall that began its bit to the next fall.
    {"AcknowledgeFromTheFallBeforeIt",
     {{Call::Drive, kScl | kSda | kSclIn | kSdaIn},
      {Call::Drive, kSda | kSclIn | kSdaIn},
      {Call::Drive, kSda | kSclIn | kSdaIn},
      {Call::Drive, kScl | kSda | kSclIn | kSdaIn},
      {Call::ReadData, kScl | kSda | kSclIn},
      {Call::ReadData, kScl | kSda | kSclIn},
      {Call::Drive, kSda | kSclIn}},
     {1, 0, 0, 1, 1, 1, 0},
     {1, 0, 0, 0, 0, 0, 1}},
    // Only the second reading of a bit counts: the first can show the line before it settled.
    {"TheLastReadingOfTheClockHigh",
     {{Call::Drive, kSda | kSclIn | kSdaIn},
      {Call::Drive, kScl | kSda | kSclIn | kSdaIn},
      {Call::ReadData, kScl | kSda | kSclIn},
      {Call::ReadData, kScl | kSda | kSclIn | kSdaIn},
      {Call::Drive, kSda | kSclIn | kSdaIn}},
     {0, 1, 1, 1, 0},
     {1, 1, 1, 1, 1}},
    // While the programmer itself holds the data line low a reading says nothing of the remote:
    // the stop that follows in the same clock period shows.
    {"AReadingUnderTheProgrammersOwnLow",
     {{Call::Drive, kSclIn | kSdaIn},
      {Call::Drive, kScl | kSclIn | kSdaIn},
      {Call::ReadData, kScl | kSclIn},
      {Call::Drive, kScl | kSda | kSclIn}},
     {0, 1, 1, 1},
     {0, 0, 0, 1}},
    // A clock that reads low while driven high is held by the remote from the drive's change on.
    {"ClockHeldLowByTheRemote",
     {{Call::Drive, kSda}, {Call::Drive, kScl | kSda}, {Call::ReadClock, kScl | kSda}, {Call::Drive, kSda}},
     {0, 0, 0, 0},
     {1, 1, 1, 1}},
};

class SerialBusPair : public ::testing::TestWithParam<BusPairCase> {};

TEST_P(SerialBusPair, ShowsTheRemotesDriveWhereItWasOnTheBus)
{
    const BusPairCase& row = GetParam();
    BusTrace trace;
    for (std::size_t i = 0; i < row.events.size(); ++i)
        trace.RecordLevels(1'000'000 + 10'000 * i, row.events[i].levels, row.events[i].call);
    const std::vector<BusTrace::Change> changes = trace.Changes();
    for (std::size_t i = 0; i < row.events.size(); ++i) {
        // The levels in force after the event (its change may be a microsecond late, behind the
        // one before it), and the recorded four unchanged.
        std::uint8_t levels = BusTrace::kAllHigh;
        for (const BusTrace::Change& change : changes) {
            if (change.micros <= 10 * i + 5)
                levels = change.levels;
        }
        EXPECT_EQ(levels & BusTrace::kRecordedHigh, row.events[i].levels) << "event " << i;
        EXPECT_EQ((levels & BusTrace::kScl) != 0 ? 1 : 0, row.scl[i]) << "scl after event " << i;
        EXPECT_EQ((levels & BusTrace::kSda) != 0 ? 1 : 0, row.sda[i]) << "sda after event " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SerialBusPair, ::testing::ValuesIn(kBusPairCases),
                         [](const ::testing::TestParamInfo<BusPairCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace zun
