// The USB link's batches: how many pin states each transaction sends in its one exchange, and at
// which samples its decoders look. The device on the bus is scripted to pull the data line low in
// answer to chosen states, so a decoder that looks one sample off is caught.

#include "usb_link_fixture.h"

#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace zun::test {
namespace {

const std::array<std::uint8_t, 16> kPage = {0xA5, 0x00, 0xFF, 0x01, 0x80, 0x5A, 0x3C, 0xC3,
                                            0x7E, 0x81, 0x10, 0xEF, 0x02, 0xFD, 0x55, 0xAA};

// ---- Batch lengths ------------------------------------------------------------------------------

struct BatchCase {
    const char* name;
    std::function<bool(UsbLink&)> run;
    std::vector<std::uint32_t> writeLengths;  // states of each exchange, in order
    bool result;  // with nobody acknowledging
};
void PrintTo(const BatchCase& row, std::ostream* os)
{
    *os << row.name;
}

std::vector<std::uint8_t> Bytes(std::size_t count)
{
    return std::vector<std::uint8_t>(count, 0x5A);
}

const BatchCase kBatchCases[] = {
    // START + control byte + one word-address byte: 4 + 37 + 37.
    {"SelectForWriteMode1", [](UsbLink& l) { return l.SelectForWrite(0x7F0, 1); }, {78}, false},
    {"SelectForWriteMode2", [](UsbLink& l) { return l.SelectForWrite(0x1234, 2); }, {115}, false},
    {"SelectForWriteMode0", [](UsbLink& l) { return l.SelectForWrite(0x40, 0); }, {41}, false},
    {"SelectForWriteUnknownModeSendsNothing", [](UsbLink& l) { return l.SelectForWrite(0, 3); }, {}, false},
    {"SelectForRead", [](UsbLink& l) { return l.SelectForRead(0, 1); }, {41}, false},
    {"SelectForReadUnknownModeSendsNothing", [](UsbLink& l) { return l.SelectForRead(0, 7); }, {}, false},
    // A page with its stop condition: 16 x 37 + 4. Refused, it needs no stop of its own.
    {"WriteBlockFinalPage",
     [](UsbLink& l) { return l.WriteBlock(kPage.data(), kPage.size(), true); },
     {596},
     false},
    {"WriteBlockOpenPageRefusedThenStop",
     [](UsbLink& l) { return l.WriteBlock(kPage.data(), kPage.size(), false); },
     {592, 4},
     false},
    {"WriteBlockLargestPage",
     [](UsbLink& l) {
         auto b = Bytes(128);
         return l.WriteBlock(b.data(), b.size(), true);
     },
     {4740},
     false},
    // A block past what one batch can hold sends nothing of itself; a stop ends the transaction.
    {"WriteBlockTooLargeForOneBatchOnlyStops",
     [](UsbLink& l) {
         auto b = Bytes(1772);
         return l.WriteBlock(b.data(), b.size(), true);
     },
     {4},
     false},
    {"ReadBlockTooLargeForOneBatchOnlyStops",
     [](UsbLink& l) {
         auto b = Bytes(1772);
         const bool ok = l.ReadBlock(b.data(), b.size(), true);
         return ok || b != std::vector<std::uint8_t>(1772, 0xFF);
     },
     {4},
     false},
    {"ReadBlockFinalPage",
     [](UsbLink& l) {
         auto b = Bytes(16);
         return l.ReadBlock(b.data(), b.size(), true);
     },
     {596},
     true},
    {"ReadBlockOpenPage",
     [](UsbLink& l) {
         auto b = Bytes(16);
         return l.ReadBlock(b.data(), b.size(), false);
     },
     {592},
     true},
    {"BusStartOnFreeBus", [](UsbLink& l) { return l.BusStart(); }, {4}, true},
    {"BusStop",
     [](UsbLink& l) {
         l.BusStop();
         return true;
     },
     {4},
     true},
    {"TransferByte",
     [](UsbLink& l) {
         std::uint8_t b = 0xA0, a = 1;
         l.TransferByte(b, a);
         return a == 0;
     },
     {37},
     false},
    {"ReadFinalByteThenStop",
     [](UsbLink& l) {
         l.ReadFinalByte();
         return true;
     },
     {37, 4},
     true},
    {"SetClockLine",
     [](UsbLink& l) {
         l.SetClockLine(0);
         return true;
     },
     {1},
     true},
    {"SetDataLine",
     [](UsbLink& l) {
         l.SetDataLine(0);
         return true;
     },
     {1},
     true},
    {"ReadDataLine", [](UsbLink& l) { return l.ReadDataLine() == 1; }, {1}, true},
    {"ReadClockLine", [](UsbLink& l) { return l.ReadClockLine() == 1; }, {1}, true},
};

class UsbBatchLength : public UsbLinkFixture, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(UsbBatchLength, OneExchangeOfTheWaveformsStates)
{
    OpenAndScript();
    EXPECT_EQ(GetParam().run(link_), GetParam().result);
    EXPECT_EQ(WriteLengths(), GetParam().writeLengths);
    EXPECT_EQ(link_.Batch().QueuedStateCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Operations, UsbBatchLength, ::testing::ValuesIn(kBatchCases), RowName());

// ---- Decoder distances: which samples decide ------------------------------------------------

struct AckCase {
    const char* name;
    std::function<bool(UsbLink&)> run;
    std::set<std::uint32_t> pullLowAfter;  // host states after which the device holds SDA low
    bool result;
};
void PrintTo(const AckCase& row, std::ostream* os)
{
    *os << row.name;
}

// The acknowledge of a byte block starting at state b is sampled after state b + 34 (b + 35).
std::set<std::uint32_t> PageAcks(std::uint32_t shift, std::uint32_t skipByte = 99)
{
    std::set<std::uint32_t> acks;
    for (std::uint32_t j = 0; j < 16; ++j) {
        if (j != skipByte)
            acks.insert(37 * j + 34 + shift);
    }
    return acks;
}

bool WritePage(UsbLink& link)
{
    return link.WriteBlock(kPage.data(), kPage.size(), true);
}

const AckCase kAckCases[] = {
    // Address batch of 78 states: start at samples 2 and 3, control byte's acknowledge at 39
    // (DecodeByte(74)), word address's at 76 (DecodeByte(37)).
    {"WriteSelectAcknowledged", [](UsbLink& l) { return l.SelectForWrite(0x100, 1); }, {38, 75}, true},
    {"WriteSelectControlByteRefused", [](UsbLink& l) { return l.SelectForWrite(0x100, 1); }, {75}, false},
    {"WriteSelectWordAddressRefused", [](UsbLink& l) { return l.SelectForWrite(0x100, 1); }, {38}, false},
    {"WriteSelectAcksOneSampleEarly", [](UsbLink& l) { return l.SelectForWrite(0x100, 1); }, {37, 74}, false},
    {"WriteSelectAcksOneSampleLate", [](UsbLink& l) { return l.SelectForWrite(0x100, 1); }, {39, 76}, false},
    {"WriteSelectBusHeldLowAtStart",
     [](UsbLink& l) { return l.SelectForWrite(0x100, 1); },
     {1, 38, 75},
     false},
    {"WriteSelectLowBeforeStartNotJudged",
     [](UsbLink& l) { return l.SelectForWrite(0x100, 1); },
     {0, 38, 75},
     true},
    {"WriteSelectMode2Acknowledged",
     [](UsbLink& l) { return l.SelectForWrite(0x1234, 2); },
     {38, 75, 112},
     true},
    {"WriteSelectMode2LowByteRefused",
     [](UsbLink& l) { return l.SelectForWrite(0x1234, 2); },
     {38, 75},
     false},
    {"WriteSelectMode0ControlByteOnly", [](UsbLink& l) { return l.SelectForWrite(0x40, 0); }, {38}, true},
    // Read select of 41 states: start at 2 and 3, acknowledge at 39 (DecodeByte(37)).
    {"ReadSelectAcknowledged", [](UsbLink& l) { return l.SelectForRead(0, 1); }, {38}, true},
    {"ReadSelectAckOneSampleEarly", [](UsbLink& l) { return l.SelectForRead(0, 1); }, {37}, false},
    {"ReadSelectAckOneSampleLate", [](UsbLink& l) { return l.SelectForRead(0, 1); }, {39}, false},
    {"ReadSelectBusHeldLowAtStart", [](UsbLink& l) { return l.SelectForRead(0, 1); }, {1, 38}, false},
    {"ReadSelectLowBeforeStartNotJudged", [](UsbLink& l) { return l.SelectForRead(0, 1); }, {0, 38}, true},
    // Page batch of 596 states: byte j judged by DecodeByte(37 x (16 - j) + 4).
    {"PageAcknowledged", WritePage, PageAcks(0), true},
    {"PageFirstByteRefused", WritePage, PageAcks(0, 0), false},
    {"PageLastByteRefused", WritePage, PageAcks(0, 15), false},
    {"PageAcksOneSampleLate", WritePage, PageAcks(1), false},
    {"PageAcksOneSampleEarly", WritePage, PageAcks(~0u), false},
};

class UsbDecoderDistance : public UsbLinkFixture, public ::testing::WithParamInterface<AckCase> {};

TEST_P(UsbDecoderDistance, JudgesTheSamplesOfEachBlock)
{
    OpenAndScript(GetParam().pullLowAfter);
    EXPECT_EQ(GetParam().run(link_), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Transactions, UsbDecoderDistance, ::testing::ValuesIn(kAckCases), RowName());

// The device sends a byte by holding the data line low while the clock is high for each 0 bit: the
// sample after state 4k + 2 of its block carries bit 7 - k.
std::set<std::uint32_t> Presented(const std::array<std::uint8_t, 16>& bytes, std::uint32_t shift)
{
    std::set<std::uint32_t> pulls;
    for (std::uint32_t j = 0; j < bytes.size(); ++j) {
        for (std::uint32_t k = 0; k < 8; ++k) {
            if ((bytes[j] >> (7 - k) & 1) == 0)
                pulls.insert(37 * j + 4 * k + 2 + shift);
        }
    }
    return pulls;
}

class UsbReadBlock : public UsbLinkFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(UsbReadBlock, TakesEachBitFromTheSampleWithTheClockHigh)
{
    OpenAndScript(Presented(kPage, 0));
    std::array<std::uint8_t, 16> buffer{};
    EXPECT_TRUE(link_.ReadBlock(buffer.data(), buffer.size(), GetParam()));
    EXPECT_EQ(buffer, kPage);
}

TEST_P(UsbReadBlock, IgnoresLevelsOutsideTheClockHighSample)
{
    for (const std::uint32_t shift : {1u, 2u, 3u}) {  // the other three states of each bit
        OpenAndScript(Presented(kPage, shift));
        std::array<std::uint8_t, 16> buffer{};
        EXPECT_TRUE(link_.ReadBlock(buffer.data(), buffer.size(), GetParam()));
        for (const std::uint8_t byte : buffer)
            EXPECT_EQ(byte, 0xFF) << "shift " << shift;
        link_.Close();
    }
}

INSTANTIATE_TEST_SUITE_P(FinalAndOpen, UsbReadBlock, ::testing::Bool());

TEST_F(UsbLinkFixture, TransferByteReadsDataAndAcknowledge)
{
    std::array<std::uint8_t, 16> presented{};
    presented.fill(0xFF);
    presented[0] = 0x3C;
    std::set<std::uint32_t> pulls = Presented(presented, 0);
    pulls.insert(34);  // acknowledge
    OpenAndScript(pulls);
    std::uint8_t byte = 0xFF;
    std::uint8_t ack = 1;
    link_.TransferByte(byte, ack);
    EXPECT_EQ(byte, 0x3C);
    EXPECT_EQ(ack, 0);
}

TEST_F(UsbLinkFixture, ReadBlockHostAcknowledgesAllButTheFinalByte)
{
    OpenAndScript();
    std::array<std::uint8_t, 2> buffer{};
    ASSERT_TRUE(link_.ReadBlock(buffer.data(), buffer.size(), true));
    // The host's own data-out level during each acknowledge clock (state 33 of a byte block).
    const auto& samples = Counters().lastSamples;
    EXPECT_EQ(samples[0 + 34] & 0x20, 0x00);
    EXPECT_EQ(samples[37 + 34] & 0x20, 0x20);
}

// ---- Acknowledge polling: 45 states per attempt, start at 45, control byte at 41 -------------

TEST_F(UsbLinkFixture, PollingStopsAtTheFirstAcknowledgedAttempt)
{
    OpenAndScript({2 * 45 + 38});  // the third attempt's acknowledge sample
    link_.PollWriteCycle(0x7F0, 1);
    EXPECT_EQ(WriteLengths(), (std::vector<std::uint32_t>{45, 45, 45}));
}

TEST_F(UsbLinkFixture, PollingWithoutAcknowledgeEndsWithTheWindow)
{
    // The same answer in every attempt: the device pulls after these states of each one.
    const auto everyAttempt = [](std::set<std::uint32_t> offsets) {
        std::set<std::uint32_t> pulls;
        for (std::uint32_t attempt = 0; attempt < 12; ++attempt) {
            for (const std::uint32_t offset : offsets)
                pulls.insert(45 * attempt + offset);
        }
        return pulls;
    };
    struct Case {
        const char* name;
        std::set<std::uint32_t> pulls;
    };
    const Case cases[] = {
        {"nobody answers", {}},
        {"low one sample before the acknowledge", everyAttempt({37})},
        {"low one sample after the acknowledge", everyAttempt({39})},
        {"acknowledged but the bus was not free", everyAttempt({1, 38})},
    };
    for (const Case& c : cases) {
        OpenAndScript(c.pulls);
        link_.PollWriteCycle(0x7F0, 1);
        // 1 ms per exchange: the attempt that passes the 10 ms window is the eleventh.
        EXPECT_EQ(WriteLengths(), std::vector<std::uint32_t>(11, 45)) << c.name;
        link_.Close();
    }
}

// ---- Decoder bounds -------------------------------------------------------------------------

TEST_F(UsbLinkFixture, DecodersRefuseDistancesOutsideTheSamples)
{
    OpenAndScript({38});
    ASSERT_TRUE(link_.SelectForRead(0, 1));
    ASSERT_EQ(link_.Batch().ReceivedSampleCount(), 41u);

    EXPECT_FALSE(link_.Batch().CheckStartSamples(3));
    EXPECT_TRUE(link_.Batch().CheckStartSamples(41));
    EXPECT_FALSE(link_.Batch().CheckStartSamples(42));

    struct Case {
        std::uint32_t distance;
        bool valid;
        std::uint8_t byte;
        std::uint8_t ack;
    };
    const Case cases[] = {{36, false, 0xFF, 1}, {42, false, 0xFF, 1}, {37, true, 0xA1, 0}};
    for (const Case& c : cases) {
        std::uint8_t byte = 0x00;
        std::uint8_t ack = 0;
        EXPECT_EQ(link_.Batch().DecodeByte(c.distance, byte, ack), c.valid) << c.distance;
        EXPECT_EQ(byte, c.byte) << c.distance;
        EXPECT_EQ(ack, c.ack) << c.distance;
    }
}

// ---- Lines -----------------------------------------------------------------------------------

TEST_F(UsbLinkFixture, LineReadingsComeFromTheSampleBits)
{
    OpenAndScript({0});  // the device holds SDA low after the first reading's one state
    // Each sample precedes its state: a reading shows the bus as the state before it left it.
    EXPECT_EQ(link_.ReadDataLine(), 1);
    EXPECT_EQ(link_.ReadDataLine(), 0);
    EXPECT_EQ(link_.ReadDataLine(), 1);
    EXPECT_EQ(link_.ReadClockLine(), 1);
    bus_.HoldClockLow(true);
    link_.SetDataLine(1);  // the bus takes the held clock with this state
    EXPECT_EQ(link_.ReadClockLine(), 0);
}

TEST_F(UsbLinkFixture, StatesKeepTheConstantPinsAndCarryOver)
{
    OpenAndScript();
    link_.SetClockLine(0);
    EXPECT_EQ(link_.Batch().CurrentPinState(), 0xF9);  // clock low; bits 0, 3, 4, 6 high, bit 1 low
    link_.SetDataLine(0);
    EXPECT_EQ(link_.Batch().CurrentPinState(), 0xD9);
    link_.BusStart();  // the transaction line goes low from the start condition
    EXPECT_EQ(link_.Batch().CurrentPinState() & 0x80, 0x00);
    link_.BusStop();
    EXPECT_EQ(link_.Batch().CurrentPinState(), 0xFD);
}

// ---- Clock divisor ---------------------------------------------------------------------------

TEST(UsbClockDivisor, RoundsHalfToEvenInStepsOf24)
{
    struct Case {
        double factor;
        std::uint16_t divisor;
    };
    const Case cases[] = {{2.0, 96}, {1.0, 48},  {0.75, 48}, {1.25, 48},   {1.75, 96},
                          {0.0, 24}, {0.25, 24}, {-3.0, 24}, {1e9, 65520}, {std::nan(""), 24}};
    for (const Case& c : cases)
        EXPECT_EQ(UsbLink::ClockDivisor(c.factor), c.divisor) << c.factor;
}

}  // namespace
}  // namespace zun::test
