/*
 * Runs whole programming cycles against a simulated box and EEPROM that fail at a chosen point,
 * and checks the result code, the bus trace and the number of line calls. In the shared fixture a
 * test sets a fault, calls ProgramMemory and compares the recorded events with a table built by
 * hand. It then runs a second cycle without the fault, to show that the failure left neither an
 * open port nor a stuck state behind. Tests that need another kind of port build their own engine
 * object instead.
 */
#include "bus_tables.h"
#include "open_descriptors.h"
#include "sim_programmer.h"
#include "system_texts.h"
#include "zun/engine/libftdi_provider.h"
#include "zun/engine/memprog.h"
#include "zun/engine/vendor_driver_route.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zun {
namespace {

using Fault = sim::Eeprom24C16Model::Fault;
using Ack = sim::BusTraceEvent::Ack;
using test::Trace;

class CycleFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim.Attach(prog);
        // Tracing must be on before the cycle starts, because AfterRecovery expects the recovery's
        // events at the very front of the trace.
        sim.model.SetTracing(true);
        prog.Image() = test::PatternImage(2048, 1);
        image = test::ExpectedMemory(prog.Image());
    }

    // The events after the bus recovery's start and stop.
    Trace AfterRecovery() const
    {
        const Trace& trace = sim.model.Trace();
        EXPECT_GE(trace.size(), 2u);
        EXPECT_TRUE(Trace(trace.begin(), trace.begin() + 2) == test::RecoveryTable());
        return Trace(trace.begin() + 2, trace.end());
    }

    // The engine has closed its link, and a sound chip can be programmed at once.
    void ExpectNextCycleSucceeds()
    {
        // These two checks come before the next cycle, which opens the port again and would hide
        // one that was left open.
        EXPECT_FALSE(prog.LinkOpen());
        EXPECT_EQ(sim.openPorts, 0);
        sim.model.ClearFaults();
        EXPECT_EQ(prog.ProgramMemory(), ResultOk);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), sim.model.Memory().begin()));
    }

    // Members are destroyed in reverse order, so prog goes first, while the simulator it is
    // attached to and the progress object it points to still exist.
    test::SimProgrammer sim;
    test::RecordingProgress progress;
    TMemProg prog{&progress};
    std::vector<std::uint8_t> image;
};

using test::OpenDescriptorCount;

class MissingPorts : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingPorts, GiveAPortErrorWithTheReasonAndLeaveNothingOpen)
{
    TMemProg prog(nullptr);
    prog.SetPortName(GetParam());
    // Counted once the engine object exists, so that a difference afterwards can only come from
    // the attempt to open the port.
    const int before = OpenDescriptorCount();
    EXPECT_EQ(prog.ProgramMemory(), ResultPortError);
    EXPECT_NE(prog.LinkError().find(test::MissingFileReason()), std::string::npos) << prog.LinkError();
    EXPECT_FALSE(prog.LinkOpen());
    EXPECT_EQ(OpenDescriptorCount(), before);
}

// "usb" in lower case is a serial device name like any other.
INSTANTIATE_TEST_SUITE_P(Names, MissingPorts, ::testing::Values("/dev/zun-no-such-port", "usb"));

TEST(LinkChoice, OnlyUsbInCapitalsSelectsTheUsbLink)
{
    test::SimProgrammer sim;
    TMemProg prog(nullptr);
    sim.Attach(prog, "usb");
    prog.SetUsbDriverRoutes({std::make_shared<ftdi::VendorDriverRoute>("/nonexistent/libzun-no-driver.so"),
                             std::make_shared<ftdi::LibFtdiProvider>()});
    EXPECT_EQ(prog.ProgramMemory(), ResultOk);
    prog.SetPortName("USB");
    EXPECT_EQ(prog.ProgramMemory(), ResultPortError);
    // The single entry shows that the second cycle, under the name "USB", never reached the serial
    // port opener.
    EXPECT_EQ(sim.openedNames, std::vector<std::string>{"usb"});
    EXPECT_FALSE(prog.LinkOpen());
}

TEST_F(CycleFailure, DisconnectedBoxIsAPortErrorWithNothingOnTheBus)
{
    sim.model.SetDisconnectAfter(0);
    EXPECT_EQ(prog.ProgramMemory(), ResultPortError);
    EXPECT_FALSE(prog.LinkError().empty());
    EXPECT_TRUE(sim.model.Trace().empty());
    EXPECT_EQ(sim.counters.Total(), 0u);
    ExpectNextCycleSucceeds();
}

TEST_F(CycleFailure, UnpoweredRemoteAfterExactlyNineClockPulses)
{
    sim.model.SetFault(Fault::Unpowered);
    EXPECT_EQ(prog.ProgramMemory(), ResultInitError);
    EXPECT_EQ(sim.model.HostClockPulses(), 9u);
    EXPECT_EQ(sim.model.Starts(), 0u);
    EXPECT_EQ(sim.model.Stops(), 0u);
    // Open: DTR, RTS. Recovery: RTS, DTR, then nine times RTS low, RTS high and one CTS reading.
    // Close: DTR, RTS.
    EXPECT_EQ(sim.counters.rtsChanges, 1u + 1 + 9 * 2 + 1);
    // One change each for the open, the recovery's release of the data line, and the close. The
    // pulses themselves move only RTS.
    EXPECT_EQ(sim.counters.dtrChanges, 3u);
    EXPECT_EQ(sim.counters.ctsReadings, 9u);
    // The clock line is read only after the data line has come free, which does not happen here in
    // any of the nine pulses.
    EXPECT_EQ(sim.counters.dsrReadings, 0u);
    EXPECT_TRUE(progress.positions.empty());
    ExpectNextCycleSucceeds();
}

TEST_F(CycleFailure, DataLineStuckLowIsAnInitError)
{
    sim.model.SetFault(Fault::DataStuckLow);
    EXPECT_EQ(prog.ProgramMemory(), ResultInitError);
    // A data line that never reads high uses up all nine recovery pulses, the same limit as with
    // an unpowered remote.
    EXPECT_EQ(sim.model.HostClockPulses(), 9u);
    ExpectNextCycleSucceeds();
}

TEST(CycleClockLine, ClockLineReadingLowIsAnInitError)
{
    // The data line comes free at once but the clock line reads low: a miswired box.
    struct Readings {
        // The counts live outside the port object because the engine owns that object and may have
        // destroyed it by the time they are checked.
        int cts = 0;
        int dsr = 0;
    };
    class ClockHeldLow final : public SerialLines {
    public:
        explicit ClockHeldLow(Readings& readings) : readings_(readings) {}
        bool SetRts(bool) override { return true; }
        bool SetDtr(bool) override { return true; }
        // CTS shows the data line, so on means that it is free.
        bool ReadCts(bool& ok) override
        {
            ok = true;
            ++readings_.cts;
            return true;
        }
        bool ReadDsr(bool& ok) override
        {
            ok = true;
            ++readings_.dsr;
            // DSR shows the clock line. It stays low here although every SetRts call reports
            // success, so only the reading can reveal the fault.
            return false;
        }

    private:
        Readings& readings_;
    };
    Readings readings;
    TMemProg prog(nullptr);
    prog.SetSerialPortOpener([&readings](const std::string&, std::string&) {
        return std::unique_ptr<SerialLines>(std::make_unique<ClockHeldLow>(readings));
    });
    EXPECT_EQ(prog.ProgramMemory(), ResultInitError);
    EXPECT_EQ(readings.cts, 1) << "one pulse frees the data line";
    EXPECT_EQ(readings.dsr, 1);
    EXPECT_FALSE(prog.LinkOpen());
}

TEST_F(CycleFailure, NothingAnsweringEndsWithOneStop)
{
    sim.model.SetFault(Fault::Absent);
    EXPECT_EQ(prog.ProgramMemory(), ResultMemoryError);
    // This is the whole trace after the recovery, not just its end, so it also proves that the
    // refused control byte is not tried again.
    const Trace expected{test::StartEvent(), test::ByteEvent(0xA0, Ack::Nobody), test::StopEvent()};
    EXPECT_EQ(AfterRecovery(), expected);
    ExpectNextCycleSucceeds();
}

TEST_F(CycleFailure, RefusedDataByteMidPageEndsThePageAtOnce)
{
    // Address 53, the sixth byte of the page that starts at 48.
    const std::uint32_t refused = 3 * 16 + 5;
    sim.model.SetRefusedAddress(refused);
    // A known filler lets the check on address 48 tell an untouched page from a written one.
    std::fill(sim.model.Memory().begin(), sim.model.Memory().end(), 0x5A);
    EXPECT_EQ(prog.ProgramMemory(), ResultMemoryError);
    const Trace after = AfterRecovery();
    // The last events: the page at 48 up to the refused byte, then STOP and nothing more.
    Trace tail{test::StartEvent(), test::ByteEvent(0xA0, Ack::Eeprom), test::ByteEvent(48, Ack::Eeprom)};
    // Addresses 48 to 52 give five acknowledged bytes before the refused one at 53.
    for (std::uint32_t a = 48; a < refused; ++a)
        tail.push_back(test::ByteEvent(image[a], Ack::Eeprom));
    tail.push_back(test::ByteEvent(image[refused], Ack::Nobody));
    tail.push_back(test::StopEvent());
    ASSERT_GE(after.size(), tail.size());
    EXPECT_EQ(Trace(after.end() - static_cast<std::ptrdiff_t>(tail.size()), after.end()), tail);
    // Pages 0 to 2, addresses 0 to 47, were complete before the refusal.
    EXPECT_EQ(sim.model.PageWrites(), 3u);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 48, sim.model.Memory().begin()));
    EXPECT_EQ(sim.model.Memory()[48], 0x5A) << "the page with the refused byte is not written";
    ExpectNextCycleSucceeds();
}

struct DifferenceCase {
    const char* name;
    std::uint32_t page;
    std::size_t bytesRead;  // bytes of the verify read up to its stop
};

// CycleFailure is already a test class, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class VerifyDifference : public CycleFailure, public ::testing::WithParamInterface<DifferenceCase> {};

TEST_P(VerifyDifference, EndsTheOpenReadOnlyWhenPagesRemain)
{
    const DifferenceCase& c = GetParam();
    sim.model.SetWriteProtectedPage(c.page);
    EXPECT_EQ(prog.ProgramMemory(), ResultMemoryError);
    EXPECT_EQ(sim.model.PageWrites(), 128u) << "every page is written before the verify";
    const Trace& trace = sim.model.Trace();
    // The expected bytes come from the chip's memory and not from the image, because the protected
    // page reads back with its old content.
    const Trace verify = test::VerifyReadTable(sim.model.Memory().data(), c.bytesRead);
    ASSERT_GE(trace.size(), verify.size());
    EXPECT_TRUE(Trace(trace.end() - static_cast<std::ptrdiff_t>(verify.size()), trace.end()) == verify);
    // Positions count the 2048 written bytes first and then the verified ones. For page 40 the
    // last one is 2048 + 640 + 1 = 2689, the first byte of the page that differs.
    EXPECT_EQ(progress.positions.back(), static_cast<int>(2048 + c.page * 16 + 1));
    ExpectNextCycleSucceeds();
}

// For MiddlePage, pages 0 to 40 make 41 * 16 = 656 bytes, and the unacknowledged extra byte makes
// 657. The row's name becomes part of the test's name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Pages, VerifyDifference,
    ::testing::Values(
        // A middle page: its 16 bytes acknowledged, one more byte read without acknowledge.
        DifferenceCase{"FirstPage", 0, 16 + 1}, DifferenceCase{"MiddlePage", 40, 41 * 16 + 1},
        DifferenceCase{"PageBeforeTheLast", 126, 127 * 16 + 1},
        // The last page already ends with an unacknowledged byte and a stop: no extra byte.
        DifferenceCase{"LastPage", 127, 2048}),
    [](const ::testing::TestParamInfo<DifferenceCase>& row) { return std::string(row.param.name); });

TEST_F(CycleFailure, RandomReadSetUpRefusedAfterTheWritePass)
{
    int pages = 0;
    progress.onPendingMessages = [this, &pages] {
        // The 128th call belongs to the last page of the write pass, so the chip disappears just
        // before the control byte that would set the read address.
        if (++pages == 128)
            sim.model.SetFault(Fault::Absent);
    };
    EXPECT_EQ(prog.ProgramMemory(), ResultMemoryError);
    const Trace& trace = sim.model.Trace();
    const Trace tail{test::StartEvent(), test::ByteEvent(0xA0, Ack::Nobody), test::StopEvent()};
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(Trace(trace.end() - 3, trace.end()), tail);
    EXPECT_EQ(sim.model.PageWrites(), 128u);
    // The hook refers to the local counter, while progress belongs to the fixture and outlives
    // this function.
    progress.onPendingMessages = nullptr;
    ExpectNextCycleSucceeds();
}

TEST_F(CycleFailure, EepromStillBusyAfterThePollWindowIsJudgedByTheVerify)
{
    // A write cycle longer than the 10 ms window: the engine moves on, the next select is refused.
    sim.model.SetWriteCycleMicros(50000);
    EXPECT_EQ(prog.ProgramMemory(), ResultMemoryError);
    EXPECT_EQ(sim.model.PageWrites(), 1u);
    // More than one refusal means that the engine polled the busy chip and did not give up at the
    // first unanswered select.
    EXPECT_GT(sim.model.RefusedSelects(), 1u);
    sim.model.SetWriteCycleMicros(5000);
    // Lets the 50 ms write that is still running finish in simulated time. Otherwise the next
    // cycle would meet a busy chip again.
    sim.clock.Advance(50000);
    ExpectNextCycleSucceeds();
}

}  // namespace
}  // namespace zun
