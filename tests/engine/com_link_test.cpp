#include "sim_programmer.h"
#include "zun/engine/com_link.h"
#include "zun/engine/timing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zun {
namespace {

using sim::BusTraceEvent;
using Kind = BusTraceEvent::Kind;
using Ack = BusTraceEvent::Ack;

// What a scripted port saw, and what its inputs show.
struct LineScript {
    // In call order: "RTS+" or "RTS-" for an output, "CTS?" for a reading. A reading's entry does
    // not show its result.
    std::vector<std::string> calls;
    bool cts = true;
    bool dsr = true;
    // Reported through the ok argument alone; the level from cts or dsr is returned even when this
    // is false.
    bool readsSucceed = true;
};

// The link owns the port, so the log lives outside it and can still be read after the link has
// closed. The script must outlive the port.
class ScriptedLines final : public SerialLines {
public:
    explicit ScriptedLines(LineScript& script) : script_(script) {}
    bool SetRts(bool on) override { return Log(on ? "RTS+" : "RTS-"); }
    bool SetDtr(bool on) override { return Log(on ? "DTR+" : "DTR-"); }
    bool ReadCts(bool& ok) override
    {
        Log("CTS?");
        ok = script_.readsSucceed;
        return script_.cts;
    }
    bool ReadDsr(bool& ok) override
    {
        Log("DSR?");
        ok = script_.readsSucceed;
        return script_.dsr;
    }

private:
    bool Log(const char* call)
    {
        script_.calls.emplace_back(call);
        return true;
    }
    LineScript& script_;
};

// Each opening makes a new port, but all of them write to the same script, which the opener holds
// by reference.
SerialPortOpener ScriptedOpener(LineScript& script)
{
    return [&script](const std::string&, std::string&) -> std::unique_ptr<SerialLines> {
        return std::make_unique<ScriptedLines>(script);
    };
}

class ScriptedComLink : public ::testing::Test {
protected:
    // The log is cleared after the opening, so a test sees only the calls it makes itself. That
    // also drops whatever a replaced link logged as it was destroyed, which lets a test call this
    // repeatedly.
    ComLink& OpenLink(std::uint8_t polarity = 1)
    {
        link = std::make_unique<ComLink>("COM1", polarity, ScriptedOpener(script), timer);
        EXPECT_TRUE(link->Open());
        script.calls.clear();
        return *link;
    }

    // Declared before the link, as is the timer, because members are destroyed in reverse order
    // and the link's port still refers to the script.
    LineScript script;
    TTiming timer;
    std::unique_ptr<ComLink> link;
};

TEST_F(ScriptedComLink, OpenAndCloseLeaveBothLinesHigh)
{
    link = std::make_unique<ComLink>("COM1", 1, ScriptedOpener(script), timer);
    ASSERT_TRUE(link->Open());
    // The data line goes up before the clock, both at opening and at closing.
    EXPECT_EQ(script.calls, (std::vector<std::string>{"DTR+", "RTS+"}));
    script.calls.clear();
    link->Close();
    EXPECT_EQ(script.calls, (std::vector<std::string>{"DTR+", "RTS+"}));
    EXPECT_FALSE(link->IsOpen());
}

// RTS carries the clock and DTR the data. A line is switched on when level equals polarity:
// polarity 0 with level 0 gives "RTS+", polarity 0 with level 1 gives "RTS-".
struct PolarityCase {
    std::uint8_t polarity;
    int level;
    const char* clockCall;
    const char* dataCall;
};

// WithParamInterface only adds the parameter; TestWithParam would bring in a second Test base
// beside the fixture's.
class LinePolarityOutputs : public ScriptedComLink, public ::testing::WithParamInterface<PolarityCase> {};

TEST_P(LinePolarityOutputs, DriveEachLevelWithOneCall)
{
    const PolarityCase& c = GetParam();
    ComLink& com = OpenLink(c.polarity);
    com.SetClockLine(c.level);
    com.SetDataLine(c.level);
    EXPECT_EQ(script.calls, (std::vector<std::string>{c.clockCall, c.dataCall}));
}

INSTANTIATE_TEST_SUITE_P(Cases, LinePolarityOutputs,
                         ::testing::Values(PolarityCase{1, 1, "RTS+", "DTR+"},
                                           PolarityCase{1, 0, "RTS-", "DTR-"},
                                           PolarityCase{0, 1, "RTS-", "DTR-"},
                                           PolarityCase{0, 0, "RTS+", "DTR+"}));

// CTS carries the data and DSR the clock. With polarity 0 the reading is inverted, so a line that
// is on reads 0. The rows with a failed reading use line states that would otherwise give 0, so
// their 1 can only come from the failure.
struct ReadingCase {
    std::uint8_t polarity;
    bool lineOn;
    bool readSucceeds;
    int level;
};

class LinePolarityInputs : public ScriptedComLink, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(LinePolarityInputs, ReadEachLineWithOneCall)
{
    const ReadingCase& c = GetParam();
    ComLink& com = OpenLink(c.polarity);
    script.cts = c.lineOn;
    script.dsr = c.lineOn;
    script.readsSucceed = c.readSucceeds;
    EXPECT_EQ(com.ReadDataLine(), c.level);
    EXPECT_EQ(com.ReadClockLine(), c.level);
    EXPECT_EQ(script.calls, (std::vector<std::string>{"CTS?", "DSR?"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, LinePolarityInputs,
                         ::testing::Values(ReadingCase{1, true, true, 1}, ReadingCase{1, false, true, 0},
                                           ReadingCase{0, true, true, 0}, ReadingCase{0, false, true, 1},
                                           // A failed status call reads as a released line.
                                           ReadingCase{1, false, false, 1}, ReadingCase{0, true, false, 1}));

TEST_F(ScriptedComLink, ClosedLinkDoesNothingAndReadsOne)
{
    // Never opened, so the opener has not run and there is no port to log anything. Both readings
    // give 1, the level of a released line.
    ComLink com("COM1", 1, ScriptedOpener(script), timer);
    com.SetClockLine(0);
    com.SetDataLine(0);
    EXPECT_EQ(com.ReadDataLine(), 1);
    EXPECT_EQ(com.ReadClockLine(), 1);
    EXPECT_TRUE(script.calls.empty());
}

TEST_F(ScriptedComLink, PortThatDoesNotOpenGivesItsReasonAndNoLineCalls)
{
    // A port that answered once (and closed with the link's own idle levels) then does not open.
    link = std::make_unique<ComLink>("COM7", 1, ScriptedOpener(script), timer);
    ASSERT_TRUE(link->Open());
    ComLink com(
        "COM7", 1,
        [this](const std::string& name, std::string& error) -> std::unique_ptr<SerialLines> {
            // The attempt to open goes into the same log as the line calls, so one comparison at
            // the end covers both.
            script.calls.push_back("open " + name);
            error = name + ": No such file or directory";
            return nullptr;
        },
        timer);
    // Drops the calls of the first link, which stays open under the same port name while the
    // second one fails.
    script.calls.clear();
    EXPECT_FALSE(com.Open());
    EXPECT_FALSE(com.IsOpen());
    EXPECT_STREQ(com.OpenError(), "COM7: No such file or directory");

    // Nothing that follows reaches any port.
    com.SetClockLine(0);
    com.SetDataLine(0);
    EXPECT_EQ(com.ReadDataLine(), 1);
    EXPECT_EQ(com.ReadClockLine(), 1);
    EXPECT_FALSE(com.BusStart());
    EXPECT_FALSE(com.SelectForWrite(0, 1));
    std::uint8_t buffer[2] = {};
    EXPECT_FALSE(com.ReadBlock(buffer, 2, true));
    com.Close();
    // A single entry means that no later call tried the opener again and that closing an unopened
    // link touches no line.
    EXPECT_EQ(script.calls, (std::vector<std::string>{"open COM7"}));
}

TEST_F(ScriptedComLink, BusStartWithTheDataLineHeldLowStillSendsStartThenStop)
{
    ComLink& com = OpenLink();
    script.cts = false;
    EXPECT_FALSE(com.BusStart());
    // Both lines are released and the data line is read twice; then data falls before the clock,
    // which is the start. Since the data line read low, four more calls follow: clock low, data
    // low, clock high, data high, which is a stop. It leaves both lines released.
    EXPECT_EQ(script.calls,
              (std::vector<std::string>{"DTR+", "RTS+", "CTS?", "CTS?", "DTR-", "RTS-", "RTS-", "DTR-",
                                        "RTS+", "DTR+"}));
}

TEST_F(ScriptedComLink, BusStartOnAFreeBus)
{
    ComLink& com = OpenLink();
    EXPECT_TRUE(com.BusStart());
    // The same six calls without the stop. The clock stays low, ready for the first data bit.
    EXPECT_EQ(script.calls, (std::vector<std::string>{"DTR+", "RTS+", "CTS?", "CTS?", "DTR-", "RTS-"}));
}

TEST_F(ScriptedComLink, TransferByteSetsEachBitWithTheClockLowAndSamplesItWithTheClockHigh)
{
    struct Case {
        std::uint8_t value;
        std::uint8_t ack;  // 1: data released for the acknowledge clock, 0: driven low
    };
    // 0x80 sends a 1 and then seven 0s; 0x35 mixes both levels. The two cases also cover both
    // states of the data line in the acknowledge clock.
    for (const Case c : {Case{0x80, 0}, Case{0x35, 1}}) {
        ComLink& com = OpenLink();
        // TransferByte overwrites both arguments with what it read from the bus, so it gets copies
        // and the case keeps the sent values for the expected log.
        std::uint8_t value = c.value;
        std::uint8_t ack = c.ack;
        com.TransferByte(value, ack);
        std::vector<std::string> expected;
        for (int bit = 7; bit >= 0; --bit) {
            const char* data = ((c.value >> bit) & 1) != 0 ? "DTR+" : "DTR-";
            // Data changes only while the clock is low, because on this bus a change with the
            // clock high means a start or a stop.
            expected.insert(expected.end(), {"RTS-", data, "RTS+", "CTS?", "CTS?"});
        }
        // The ninth clock has one call more than a bit: the final "RTS-" leaves the clock low for
        // the next byte.
        expected.insert(expected.end(),
                        {"RTS-", c.ack == 1 ? "DTR+" : "DTR-", "RTS+", "CTS?", "CTS?", "RTS-"});
        EXPECT_EQ(script.calls, expected) << int{c.value};
        // Eight bits of five calls and an acknowledge of six: 8 * 5 + 6 = 46.
        EXPECT_EQ(script.calls.size(), 46u);
        // The scripted CTS is on throughout: every bit and the acknowledge read 1.
        EXPECT_EQ(value, 0xFF);
        EXPECT_EQ(ack, 1);
    }
}

TEST(ComLink, OnlyTheSecondOfTwoReadingsCounts)
{
    // The scripted CTS changes after the first reading of each pair.
    class Flipping final : public SerialLines {
    public:
        bool SetRts(bool) override { return true; }
        bool SetDtr(bool) override { return true; }
        bool ReadCts(bool& ok) override
        {
            ok = true;
            // Counts from 1, so readings 1, 3, 5 are on and 2, 4, 6 off. This stays in step with
            // the pairs because opening the link takes no CTS reading.
            return (++readings % 2) == 1;  // first of a pair on, second off
        }
        bool ReadDsr(bool& ok) override
        {
            ok = true;
            return true;
        }
        int readings = 0;
    };
    TTiming timer;
    ComLink flipping(
        "COM1", 1,
        [](const std::string&, std::string&) -> std::unique_ptr<SerialLines> {
            return std::make_unique<Flipping>();
        },
        timer);
    ASSERT_TRUE(flipping.Open());
    // Both start as the opposite of what is expected, so a transfer that left them untouched would
    // fail the test.
    std::uint8_t value = 0xFF;
    std::uint8_t ack = 1;
    flipping.TransferByte(value, ack);
    EXPECT_EQ(value, 0x00);
    EXPECT_EQ(ack, 0);
}

// The link on the simulated box.
class SimComLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The opening changes lines too, so the counters and the trace are emptied after it and
        // hold only a test's own work.
        sim.model.SetTracing(true);
        ASSERT_TRUE(link.Open());
        sim.counters = {};
        sim.model.ClearTrace();
    }

    // Must come first: the timer takes the address of its clock and the link takes its opener, and
    // members are initialised in the order they are declared.
    test::SimProgrammer sim;
    TTiming timer{&sim.clock};
    ComLink link{"SIM", 1, sim.Opener(), timer};
};

TEST_F(SimComLink, OneByteTakesFortySixLineCalls)
{
    ASSERT_TRUE(link.BusStart());
    // Leaves out the calls of the start, so the counts cover the byte alone.
    sim.counters = {};
    std::uint8_t value = 0xA0;
    // 1 releases the data line in the ninth clock, so that the chip can pull it low; the 0 that
    // comes back is its acknowledge.
    std::uint8_t ack = 1;
    link.TransferByte(value, ack);
    EXPECT_EQ(ack, 0);
    EXPECT_EQ(value, 0xA0) << "the read-back holds the levels that went over the bus";
    // Per bit three line changes and two readings; the acknowledge clock three changes, two
    // readings and one more change.
    EXPECT_EQ(sim.counters.rtsChanges, 8u * 2 + 3);
    EXPECT_EQ(sim.counters.dtrChanges, 8u + 1);
    EXPECT_EQ(sim.counters.ctsReadings, 8u * 2 + 2);
    EXPECT_EQ(sim.counters.dsrReadings, 0u);
    EXPECT_EQ(sim.counters.Total(), 46u);
}

TEST_F(SimComLink, UnacknowledgedControlByteSendsNoWordAddress)
{
    sim.model.SetFault(sim::Eeprom24C16Model::Fault::Absent);
    EXPECT_FALSE(link.SelectForWrite(0x150, 1));
    // Address 0x150 has 1 in bits 8-10, which gives control byte 0xA2. The word address 0x50 would
    // come next, but nobody acknowledged.
    const std::vector<BusTraceEvent> expected = {{Kind::Start, 0, Ack::None},
                                                 {Kind::Byte, 0xA2, Ack::Nobody}};
    EXPECT_EQ(sim.model.Trace(), expected);
    EXPECT_EQ(sim.model.Stops(), 0u) << "the select sends no stop of its own";
}

TEST_F(SimComLink, RefusedByteMidBlockEndsTheTransactionAtOnce)
{
    // The block starts at 0x20, so bytes 1, 2 and 3 go to 0x20-0x22 and byte 4 meets the refusal
    // at 0x23. Bytes 5 and 6 are not sent; the stop follows directly.
    sim.model.SetRefusedAddress(0x23);
    ASSERT_TRUE(link.SelectForWrite(0x20, 1));
    const std::uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(link.WriteBlock(bytes, 6, true));
    const std::vector<BusTraceEvent> expected = {
        {Kind::Start, 0, Ack::None},  {Kind::Byte, 0xA0, Ack::Eeprom}, {Kind::Byte, 0x20, Ack::Eeprom},
        {Kind::Byte, 1, Ack::Eeprom}, {Kind::Byte, 2, Ack::Eeprom},    {Kind::Byte, 3, Ack::Eeprom},
        {Kind::Byte, 4, Ack::Nobody}, {Kind::Stop, 0, Ack::None}};
    EXPECT_EQ(sim.model.Trace(), expected);
}

TEST_F(SimComLink, FinalReadBlockReleasesTheLastAcknowledgeAndStops)
{
    for (std::size_t i = 0; i < 4; ++i)
        sim.model.Memory()[0x40 + i] = static_cast<std::uint8_t>(i);
    // A 24C16 read carries no word address. The write select sets the chip's address to 0x40, and
    // the read select then turns the direction round.
    ASSERT_TRUE(link.SelectForWrite(0x40, 1));
    ASSERT_TRUE(link.SelectForRead(0x40, 1));
    sim.model.ClearTrace();
    std::uint8_t buffer[4] = {};
    EXPECT_TRUE(link.ReadBlock(buffer, 4, true));
    EXPECT_EQ((std::vector<std::uint8_t>(buffer, buffer + 4)), (std::vector<std::uint8_t>{0, 1, 2, 3}));
    // The host acknowledges a byte to ask for another. Leaving the last one unacknowledged makes
    // the chip let go of the data line, which the stop needs.
    const std::vector<BusTraceEvent> expected = {{Kind::Byte, 0, Ack::Host},
                                                 {Kind::Byte, 1, Ack::Host},
                                                 {Kind::Byte, 2, Ack::Host},
                                                 {Kind::Byte, 3, Ack::Nobody},
                                                 {Kind::Stop, 0, Ack::None}};
    EXPECT_EQ(sim.model.Trace(), expected);
}

TEST_F(SimComLink, PollingOnAnAbsentChipEndsWhenTheWindowHasPassed)
{
    sim.model.SetFault(sim::Eeprom24C16Model::Fault::Absent);
    // The link's timer runs on this same simulated clock, so the polling window and the line calls
    // are measured in one time.
    const std::uint64_t before = sim.clock.Micros();
    link.PollWriteCycle(0, 1);
    const std::uint64_t elapsed = sim.clock.Micros() - before;
    // The 56 calls allowed below are one whole attempt: 6 for the start, 46 for the control byte
    // and 4 for the stop.
    EXPECT_GT(elapsed, 10000u);
    // Each attempt runs to its end before the window is looked at: at most one attempt past it.
    EXPECT_LE(elapsed, 11000u + 56u * sim.callMicros);
    // Even an attempt that got no acknowledge was closed with a stop.
    EXPECT_EQ(sim.model.Starts(), sim.model.Stops());
}

TEST_F(SimComLink, PollingMakesOneAttemptWhenTheChipIsIdle)
{
    link.PollWriteCycle(0x7F0, 1);
    // Address 0x7F0 has 7 in bits 8-10, giving 0xAE. The first acknowledge ends the polling, and
    // no word address is sent.
    const std::vector<BusTraceEvent> expected = {
        {Kind::Start, 0, Ack::None}, {Kind::Byte, 0xAE, Ack::Eeprom}, {Kind::Stop, 0, Ack::None}};
    EXPECT_EQ(sim.model.Trace(), expected);
}

// A port whose next call of one kind fails once, then works again.
class FailingOnceLines final : public SerialLines {
public:
    // The name of the call to fail is held by reference, so a test can set it after the link has
    // taken the port.
    FailingOnceLines(std::unique_ptr<SerialLines> inner, std::string& failNext)
        : inner_(std::move(inner)), failNext_(failNext)
    {}
    // A failing output call does not reach the inner port, so the line keeps its level. A failing
    // reading is still made there and only its result is spoilt.
    bool SetRts(bool on) override { return Fails("RTS") ? false : inner_->SetRts(on); }
    bool SetDtr(bool on) override { return Fails("DTR") ? false : inner_->SetDtr(on); }
    bool ReadCts(bool& ok) override
    {
        const bool failed = Fails("CTS");
        const bool on = inner_->ReadCts(ok);
        // Has to follow the inner reading, which sets ok itself and would overwrite the failure.
        ok = ok && !failed;
        return ok && on;
    }
    bool ReadDsr(bool& ok) override
    {
        const bool failed = Fails("DSR");
        const bool on = inner_->ReadDsr(ok);
        ok = ok && !failed;
        return ok && on;
    }

private:
    bool Fails(const char* kind)
    {
        if (failNext_ != kind)
            return false;
        // Clearing the name makes the failure happen once, since an empty name matches none of the
        // kinds. It also tells the test that the call was reached.
        failNext_.clear();
        return true;
    }
    std::unique_ptr<SerialLines> inner_;
    std::string& failNext_;
};

// The call must lead to the line call that kind names, for instance SetClockLine to "RTS";
// otherwise the failure is never used up.
struct FailedCallCase {
    const char* kind;
    std::function<void(ComLink&)> call;
};

class FailedLineCall : public ::testing::TestWithParam<FailedCallCase> {};

TEST_P(FailedLineCall, FailsEveryLaterTransactionUntilTheLinkIsOpenedAgain)
{
    test::SimProgrammer sim;
    TTiming timer{&sim.clock};
    // Declared before the link, because the link's port refers to it until it is destroyed.
    std::string failNext;
    const SerialPortOpener simOpener = sim.Opener();
    ComLink link(
        "SIM", 1,
        [&](const std::string& name, std::string& error) -> std::unique_ptr<SerialLines> {
            return std::make_unique<FailingOnceLines>(simOpener(name, error), failNext);
        },
        timer);
    ASSERT_TRUE(link.Open());
    EXPECT_FALSE(link.Failed());
    // Set only after the opening, which drives DTR and RTS itself and would use up the failure.
    failNext = GetParam().kind;
    GetParam().call(link);
    ASSERT_TRUE(failNext.empty()) << "the failing call was made";
    EXPECT_TRUE(link.Failed());

    // The port answers again, but what it did in between is unknown.
    EXPECT_FALSE(link.BusStart());
    // The port works again by now, so each of these refusals comes from the failure the link
    // remembers.
    EXPECT_FALSE(link.SelectForWrite(0x40, 1));
    EXPECT_FALSE(link.SelectForRead(0x40, 1));
    const std::uint8_t bytes[2] = {1, 2};
    EXPECT_FALSE(link.WriteBlock(bytes, 2, true));
    std::uint8_t buffer[2] = {0, 0};
    EXPECT_FALSE(link.ReadBlock(buffer, 2, true));

    link.Close();
    ASSERT_TRUE(link.Open());
    EXPECT_FALSE(link.Failed());
    // Failed() being false is not enough; a select that the chip acknowledges shows that the bus
    // works again.
    EXPECT_TRUE(link.SelectForWrite(0x40, 1));
}

INSTANTIATE_TEST_SUITE_P(Calls, FailedLineCall,
                         ::testing::Values(FailedCallCase{"RTS", [](ComLink& l) { l.SetClockLine(1); }},
                                           FailedCallCase{"DTR", [](ComLink& l) { l.SetDataLine(1); }},
                                           FailedCallCase{"CTS", [](ComLink& l) { l.ReadDataLine(); }},
                                           FailedCallCase{"DSR", [](ComLink& l) { l.ReadClockLine(); }}),
                         [](const ::testing::TestParamInfo<FailedCallCase>& row) {
                             return std::string(row.param.kind);
                         });

}  // namespace
}  // namespace zun
