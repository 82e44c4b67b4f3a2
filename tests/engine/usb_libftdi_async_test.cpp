// The USB link on libftdi1's asynchronous transfers: the read of a batch's samples submitted before
// its write, so that a page batch is one exchange as on the vendor's driver; the wait for an
// exchange slept through, never spent in the library's polling; and the synchronous reads where the
// library lacks those transfers or one of them fails, each giving a correct cycle.

#include "bus_trace_match.h"
#include "sim_programmer.h"
#include "usb_link_fixture.h"
#include "usb_routes.h"
#include "zun/engine/memprog.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zun::test {
namespace {

using Strings = std::vector<std::string>;

class AsyncLibFtdiLink : public LibFtdiLinkFixture {
protected:
    AsyncLibFtdiLink() : LibFtdiLinkFixture(kFakeLibFtdiPath) {}
};

// Until the link has set the chip's pace, an exchange's length is not known: the latch of the idle
// levels at opening goes the synchronous way; every exchange after it on the transfers.
TEST_F(AsyncLibFtdiLink, OpensAsTheVendorRouteDoesAndSaysItRunsOnTheTransfers)
{
    ASSERT_TRUE(libFtdiLink_.Open()) << libFtdiLink_.OpenError();
    EXPECT_EQ(Counters().calls, LibFtdiOpeningCalls());
    EXPECT_EQ(Counters().outputLatch, 0xFD);
    EXPECT_EQ(libFtdiLink_.DriverName(),
              std::string("libftdi1 (") + kFakeLibFtdiPath + "), asynchronous transfers");
}

struct ExchangeCase {
    const char* name;
    std::function<bool(UsbLink&)> transaction;
    std::uint32_t states;
    // Simulated time of the exchange: the latency timer, or the states' clocking at 2 us each when
    // that is longer.
    std::uint64_t micros;
};
void PrintTo(const ExchangeCase& row, std::ostream* os)
{
    *os << row.name;
}

const ExchangeCase kExchanges[] = {
    {"Start", [](UsbLink& link) { return link.BusStart(); }, 4, 1000},
    {"PageWithItsStop",
     [](UsbLink& link) {
         const std::vector<std::uint8_t> page(16, 0x3C);
         link.WriteBlock(page.data(), page.size(), true);
         return true;
     },
     596, 1192},
    {"OpenPageOfTheRead",
     [](UsbLink& link) {
         std::vector<std::uint8_t> page(16, 0);
         return link.ReadBlock(page.data(), page.size(), false)
             && page == std::vector<std::uint8_t>(16, 0xFF);
     },
     592, 1184},
};

class AsyncExchange : public AsyncLibFtdiLink, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(AsyncExchange, IsOneReadSubmittedBeforeItsWriteAndEndedAfterASleep)
{
    const ExchangeCase& row = GetParam();
    OpenAndForget();
    const std::uint64_t before = clock_.Micros();
    ASSERT_TRUE(row.transaction(libFtdiLink_));
    const std::string count = std::to_string(row.states);
    EXPECT_EQ(Counters().calls,
              (Strings{"ftdi_read_data_submit(" + count + ")", "ftdi_write_data_submit(" + count + ")",
                       "ftdi_transfer_data_done(write)", "ftdi_transfer_data_done(read)"}));
    EXPECT_EQ(Counters().exchanges, 1u);
    EXPECT_EQ(libFtdiLink_.Batch().ReceivedSampleCount(), row.states);
    // The link slept until the exchange could be over; the library found it done and polled
    // nothing.
    EXPECT_EQ(clock_.Micros() - before, row.micros);
    EXPECT_EQ(Counters().spinMicros, 0u);
    EXPECT_EQ(Counters().transfersPending, 0);
}

INSTANTIATE_TEST_SUITE_P(Batches, AsyncExchange, ::testing::ValuesIn(kExchanges), RowName());

// ---- Whole cycles on every way libftdi1 can take ---------------------------------------------------

struct LibFtdiWay {
    const char* name;
    const char* library;
    std::function<void(fake_ftdi::Options&)> arrange;
    const char* transfers;  // how the driver's name ends
    bool asVendor;  // the vendor route's exchanges and modelled time
};
void PrintTo(const LibFtdiWay& row, std::ostream* os)
{
    *os << row.name;
}

const LibFtdiWay kWays[] = {
    {"Asynchronous", kFakeLibFtdiPath, [](fake_ftdi::Options&) {}, "asynchronous transfers", true},
    {"WithoutTheTransfers", kFakeLibFtdiSyncPath, [](fake_ftdi::Options&) {},
     "synchronous reads (ftdi_read_data_submit missing)", false},
    {"ReadSubmitFails", kFakeLibFtdiPath, [](fake_ftdi::Options& o) { o.failReadSubmit = true; },
     "synchronous reads (ftdi_read_data_submit failed)", false},
    {"WriteSubmitFails", kFakeLibFtdiPath, [](fake_ftdi::Options& o) { o.failWriteSubmit = true; },
     "synchronous reads (ftdi_write_data_submit failed)", false},
};

class LibFtdiCycle : public ::testing::TestWithParam<LibFtdiWay> {
protected:
    LibFtdiCycle()
    {
        box_.Attach(prog_, "USB");
        FakeDriver().Reset(&box_.model, &box_.clock);
        box_.model.SetTracing(true);
    }
    ~LibFtdiCycle() override { FakeDriver().Reset(nullptr); }

    // One cycle on the routes, from fresh counts, an erased trace and a memory of zeros; its
    // simulated time goes to 'micros'.
    std::uint8_t Cycle(const char* vendorLibrary, const char* libFtdiLibrary, std::uint64_t& micros)
    {
        prog_.SetUsbDriverRoutes(Routes(vendorLibrary, libFtdiLibrary));
        FakeDriver().counters = fake_ftdi::Counters{};
        box_.model.ClearTrace();
        std::fill(box_.model.Memory().begin(), box_.model.Memory().end(), 0x00);
        const std::uint64_t start = box_.clock.Micros();
        const std::uint8_t result = prog_.ProgramMemory();
        micros = box_.clock.Micros() - start;
        return result;
    }

    SimProgrammer box_;
    TMemProg prog_{nullptr};
};

TEST_P(LibFtdiCycle, PutsTheCycleOnTheBusAndNamesHowItRan)
{
    const LibFtdiWay& row = GetParam();
    const std::vector<std::uint8_t> image = PatternImage(2048, 8);
    prog_.Image() = image;
    std::uint64_t vendorMicros = 0;
    ASSERT_EQ(Cycle(kFakeDriverPath, kFakeLibFtdiPath, vendorMicros), ResultOk);
    const std::uint64_t vendorExchanges = FakeDriver().counters.exchanges;

    row.arrange(FakeDriver().options);
    std::uint64_t micros = 0;
    ASSERT_EQ(Cycle(kMissingDriverPath, row.library, micros), ResultOk)
        << prog_.LinkError() << FailureText(prog_.Failure());
    EXPECT_EQ(prog_.UsbDriverName(), std::string("libftdi1 (") + row.library + "), " + row.transfers);
    std::vector<std::size_t> refused;
    EXPECT_TRUE(MatchesCycleTables(box_.model.Trace(), ExpectedMemory(image), refused));
    EXPECT_EQ(std::vector<std::uint8_t>(box_.model.Memory().begin(), box_.model.Memory().end()), image);
    const fake_ftdi::Counters& counters = FakeDriver().counters;
    EXPECT_EQ(counters.spinMicros, 0u);
    EXPECT_EQ(counters.unendingReads, 0u);
    if (row.asVendor) {
        EXPECT_EQ(counters.exchanges, vendorExchanges);
        EXPECT_EQ(micros, vendorMicros);
    } else {
        // Each of the 256 page batches is three windows of the chip's buffer, each an exchange of
        // its own.
        EXPECT_EQ(counters.exchanges, vendorExchanges + 2 * 256);
        EXPECT_GT(micros, vendorMicros);
    }
    EXPECT_TRUE(NothingOfTheUsbLinkLeft());
}

INSTANTIATE_TEST_SUITE_P(Ways, LibFtdiCycle, ::testing::ValuesIn(kWays), RowName());

// The end of a read that reports a failure loses that exchange's samples: the cycle ends in 3 with
// the call named, nothing is left behind, and the next cycle runs on the transfers again.
TEST_F(AsyncLibFtdiLink, AReadWhoseEndFailsFailsTheCycleAndTheNextRunsAgain)
{
    SimProgrammer box;
    FakeDriver().Reset(&box.model, &box.clock);
    TMemProg prog(nullptr);
    box.Attach(prog, "USB");
    prog.SetUsbDriverRoutes(Routes(kMissingDriverPath, kFakeLibFtdiPath));
    prog.Image() = PatternImage(2048, 2);
    FakeDriver().options.failTransferDone = true;
    EXPECT_EQ(prog.ProgramMemory(), ResultInitError);
    EXPECT_EQ(prog.Failure().failedCall, "FT_GetQueueStatus");
    EXPECT_NE(prog.UsbDriverName().find("synchronous reads (ftdi_transfer_data_done failed)"),
              std::string::npos)
        << prog.UsbDriverName();
    EXPECT_TRUE(NothingOfTheUsbLinkLeft());

    FakeDriver().options.failTransferDone = false;
    EXPECT_EQ(prog.ProgramMemory(), ResultOk);
    EXPECT_NE(prog.UsbDriverName().find("asynchronous transfers"), std::string::npos) << prog.UsbDriverName();
    EXPECT_TRUE(NothingOfTheUsbLinkLeft());
    FakeDriver().Reset(&bus_, &clock_);
}

}  // namespace
}  // namespace zun::test
