// The exchange of a batch for its samples: short reads, samples that never come, a failed write,
// and a link that is not open.

#include "usb_link_fixture.h"

#include <array>

namespace zun::test {
namespace {

// A read select (41 states) whose control byte the device acknowledges: the acknowledge sample,
// number 39, has the data line low, and sample 40 has it high again.
constexpr std::uint32_t kReadSelectAck = 38;

TEST_F(UsbLinkFixture, ShortReadFailsAndKeepsTheLastSampleThatCame)
{
    OpenAndScript({kReadSelectAck});
    Options().readShortfall = 1;
    EXPECT_FALSE(link_.SelectForRead(0, 1));
    EXPECT_EQ(link_.Batch().ReceivedSampleCount(), 40u);
    const auto& produced = Counters().lastSamples;
    ASSERT_EQ(produced.size(), 41u);
    EXPECT_EQ(link_.Batch().LastSample(), produced[39]);
    EXPECT_NE(link_.Batch().LastSample(), produced[40]);
    EXPECT_EQ(link_.Batch().QueuedStateCount(), 0u);
}

TEST_F(UsbLinkFixture, ReadingWithoutASampleGivesTheReleasedLevel)
{
    OpenAndScript();
    link_.SetDataLine(0);  // the bus now carries SDA low
    Options().readShortfall = 1;
    EXPECT_EQ(link_.ReadDataLine(), 1);
    EXPECT_EQ(link_.Batch().LastSample(), 0xFF);
    Options().readShortfall = 0;
    EXPECT_EQ(link_.ReadDataLine(), 0);
}

TEST_F(UsbLinkFixture, SamplesThatNeverComeEndTheWaitAfterOneMoreQuery)
{
    struct Case {
        std::uint64_t queryMicros;  // simulated time of each queue query while samples are due
        std::uint64_t queries;  // until more than 7000 ms have passed, plus the one after
    };
    const Case cases[] = {{1'000'000, 8 + 1}, {250'000, 29 + 1}, {7'000'000, 2 + 1}};
    for (const Case& c : cases) {
        OpenAndScript({kReadSelectAck});
        Options().withheldSamples = 1;
        Options().queueStatusMicros = c.queryMicros;
        const std::uint64_t before = clock_.Micros();
        EXPECT_FALSE(link_.SelectForRead(0, 1));
        EXPECT_EQ(Counters().queueQueries, c.queries) << c.queryMicros;
        EXPECT_GT(clock_.Micros() - before, 7'000'000u);
        // What did arrive stays for the decoders.
        EXPECT_EQ(link_.Batch().ReceivedSampleCount(), 40u);
        EXPECT_EQ(link_.Batch().LastSample(), Counters().lastSamples[39]);
        link_.Close();
    }
}

TEST_F(UsbLinkFixture, ShortWriteFailsAndWaitsOnlyForWhatWasWritten)
{
    OpenAndScript({kReadSelectAck});
    Options().writeShortfall = 1;
    EXPECT_FALSE(link_.SelectForRead(0, 1));
    EXPECT_EQ(Counters().queueQueries, 1u);
    EXPECT_EQ(link_.Batch().ReceivedSampleCount(), 40u);
}

TEST_F(UsbLinkFixture, FailedExchangesReadAsNothingArrived)
{
    struct Case {
        const char* name;
        bool failWrite;
        bool failRead;
    };
    const Case cases[] = {{"write refused", true, false}, {"read refused", false, true}};
    for (const Case& c : cases) {
        OpenAndScript({kReadSelectAck});
        Options().failWrite = c.failWrite;
        Options().failRead = c.failRead;
        EXPECT_FALSE(link_.SelectForRead(0, 1)) << c.name;
        EXPECT_EQ(link_.Batch().ReceivedSampleCount(), 0u) << c.name;
        EXPECT_EQ(link_.Batch().LastSample(), 0xFF) << c.name;
        std::uint8_t byte = 0x00;
        std::uint8_t ack = 0;
        link_.TransferByte(byte, ack);
        EXPECT_EQ(byte, 0xFF) << c.name;
        EXPECT_EQ(ack, 1) << c.name;
        link_.Close();
    }
}

TEST_F(UsbLinkFixture, AFailedDriverCallFailsEveryLaterTransactionUntilTheLinkIsOpenedAgain)
{
    struct Case {
        const char* name;
        bool failWrite;
        bool failRead;
    };
    const Case cases[] = {{"write refused", true, false}, {"read refused", false, true}};
    for (const Case& c : cases) {
        OpenAndScript();
        Options().failWrite = c.failWrite;
        Options().failRead = c.failRead;
        link_.SetClockLine(1);
        EXPECT_TRUE(link_.Failed()) << c.name;
        // The driver answers again and the device acknowledges, but the link stays failed.
        Options() = fake_ftdi::Options{};
        bus_.Mark({kReadSelectAck});
        EXPECT_FALSE(link_.SelectForRead(0, 1)) << c.name;
        link_.Close();
        OpenAndScript({kReadSelectAck});
        EXPECT_FALSE(link_.Failed()) << c.name;
        EXPECT_TRUE(link_.SelectForRead(0, 1)) << c.name;
        link_.Close();
    }
}

TEST_F(UsbLinkFixture, OverstatedDriverCountsStayWithinTheSamples)
{
    struct Case {
        const char* name;
        std::uint32_t queueOverstatement;
        std::uint32_t readOverstatement;
        bool result;
        std::uint32_t received;
    };
    const Case cases[] = {
        // The read asks for no more than the buffer holds; fewer come, so the flush fails.
        {"queue status past the buffer", 0xFFFFFF00u, 0, false, 41},
        // Only what was asked for counts: the batch is judged on its own 41 samples.
        {"read count past the request", 0, 1000, true, 41},
        {"read count past the buffer", 0, 0xFFFF0000u, true, 41},
    };
    for (const Case& c : cases) {
        OpenAndScript({kReadSelectAck});
        Options().queueOverstatement = c.queueOverstatement;
        Options().readOverstatement = c.readOverstatement;
        EXPECT_EQ(link_.SelectForRead(0, 1), c.result) << c.name;
        EXPECT_EQ(link_.Batch().ReceivedSampleCount(), c.received) << c.name;
        EXPECT_EQ(link_.Batch().LastSample(), Counters().lastSamples.back()) << c.name;
        link_.Close();
    }
}

TEST_F(UsbLinkFixture, FailedFlushStillEmptiesTheQueue)
{
    OpenAndScript();
    Options().failWrite = true;
    EXPECT_FALSE(link_.SelectForWrite(0, 1));
    EXPECT_EQ(link_.Batch().QueuedStateCount(), 0u);
    Options().failWrite = false;
    link_.BusStop();
    EXPECT_EQ(WriteLengths(), (std::vector<std::uint32_t>{4}));
}

TEST_F(UsbLinkFixture, WithoutAnOpenDeviceTheQueueIsDroppedAndNothingIsCalled)
{
    EXPECT_FALSE(link_.BusStart());
    EXPECT_EQ(link_.Batch().QueuedStateCount(), 0u);
    EXPECT_EQ(link_.Batch().LastSample(), 0xFF);

    std::uint8_t byte = 0x00;
    std::uint8_t ack = 0;
    link_.TransferByte(byte, ack);
    EXPECT_EQ(byte, 0xFF);
    EXPECT_EQ(ack, 1);
    EXPECT_FALSE(link_.SelectForWrite(0, 1));
    EXPECT_FALSE(link_.SelectForRead(0, 1));
    std::array<std::uint8_t, 16> buffer{};
    EXPECT_FALSE(link_.ReadBlock(buffer.data(), buffer.size(), true));
    for (const std::uint8_t b : buffer)
        EXPECT_EQ(b, 0xFF);
    EXPECT_FALSE(link_.WriteBlock(buffer.data(), buffer.size(), false));
    link_.SetClockLine(0);
    link_.SetDataLine(0);
    EXPECT_EQ(link_.ReadDataLine(), 1);
    EXPECT_EQ(link_.ReadClockLine(), 1);
    link_.ReadFinalByte();

    EXPECT_EQ(link_.Batch().QueuedStateCount(), 0u);
    EXPECT_TRUE(Counters().calls.empty());
    EXPECT_FALSE(link_.DriverBound());
}

}  // namespace
}  // namespace zun::test
