#include "zun/engine/device_table.h"
#include "zun/engine/sim/eeprom_model.h"
#include "zun/engine/sim/remote_bench.h"
#include "zun/engine/sim/remote_clip.h"
#include "zun/engine/sim/simulated_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace zun::sim {
namespace {

using Kind = BusTraceEvent::Kind;
using Ack = BusTraceEvent::Ack;

constexpr int kAcked = 0;
constexpr int kNotAcked = 1;

// Drives the model's pins directly, the textbook way: data changes while the clock is low.
class BitBanger {
public:
    explicit BitBanger(BusEndpoint& bus) : bus_(bus) {}

    void Start()
    {
        Drive(scl_, 1);
        Drive(1, 1);
        Drive(1, 0);
        Drive(0, 0);
    }
    void Stop()
    {
        Drive(0, sda_);
        Drive(0, 0);
        Drive(1, 0);
        Drive(1, 1);
    }
    // Returns the level of the acknowledge clock: 0 acknowledged.
    int Write(std::uint8_t value)
    {
        for (int bit = 7; bit >= 0; --bit) {
            Drive(0, (value >> bit) & 1);
            Drive(1, (value >> bit) & 1);
        }
        Drive(0, 1);
        const int ack = Drive(1, 1).sda;
        Drive(0, 1);
        return ack;
    }
    std::uint8_t Read(bool acknowledge)
    {
        int value = 0;
        for (int bit = 0; bit < 8; ++bit) {
            Drive(0, 1);
            value = (value << 1) | Drive(1, 1).sda;
        }
        Drive(0, acknowledge ? 0 : 1);
        Drive(1, acknowledge ? 0 : 1);
        Drive(0, acknowledge ? 0 : 1);
        return static_cast<std::uint8_t>(value);
    }

private:
    BusLevels Drive(int scl, int sda)
    {
        scl_ = scl;
        sda_ = sda;
        return bus_.Drive(scl, sda);
    }

    BusEndpoint& bus_;
    int scl_ = 1;
    int sda_ = 1;
};

class EepromModel : public ::testing::Test {
protected:
    // START, device select and word address of a write at a 24C16 address.
    int SelectWrite(std::uint32_t address)
    {
        bus.Start();
        const int select = bus.Write(static_cast<std::uint8_t>(0xA0 | ((address >> 7) & 0x0E)));
        if (select != kAcked)
            return select;
        return bus.Write(static_cast<std::uint8_t>(address & 0xFF));
    }
    void SetAddressForRead(std::uint32_t address)
    {
        ASSERT_EQ(SelectWrite(address), kAcked);
        bus.Start();
        ASSERT_EQ(bus.Write(0xA1), kAcked);
    }

    SimulatedClock clock;
    Eeprom24C16Model model{clock};
    BitBanger bus{model};
};

TEST_F(EepromModel, StartsErased)
{
    for (std::uint8_t value : model.Memory())
        ASSERT_EQ(value, 0xFF);
}

TEST_F(EepromModel, PageWriteWrapsInsideThePageAndCommitsAtStop)
{
    const std::uint32_t start = 0x125;  // block 1, offset 5 of the page at 0x120
    ASSERT_EQ(SelectWrite(start), kAcked);
    std::vector<std::uint8_t> expected = model.Memory();
    for (std::uint32_t i = 0; i < 20; ++i) {
        ASSERT_EQ(bus.Write(static_cast<std::uint8_t>(0x40 + i)), kAcked);
        expected[0x120 + ((5 + i) % 16)] = static_cast<std::uint8_t>(0x40 + i);
    }
    EXPECT_EQ(model.Memory()[0x125], 0xFF) << "nothing is stored before the stop";
    bus.Stop();
    EXPECT_EQ(model.Memory(), expected);
    EXPECT_EQ(model.PageWrites(), 1u);
    EXPECT_TRUE(model.InWriteCycle());
}

TEST_F(EepromModel, RefusesItsSelectDuringTheWriteCycleAndAnswersAfterTwr)
{
    model.SetWriteCycleMicros(5000);
    ASSERT_EQ(SelectWrite(0x40), kAcked);
    ASSERT_EQ(bus.Write(0x11), kAcked);
    bus.Stop();

    clock.Advance(4999);
    bus.Start();
    EXPECT_EQ(bus.Write(0xA0), kNotAcked);
    bus.Stop();
    EXPECT_EQ(model.RefusedSelects(), 1u);

    clock.Advance(1);
    bus.Start();
    EXPECT_EQ(bus.Write(0xA0), kAcked);
    bus.Stop();
    EXPECT_FALSE(model.InWriteCycle());
    EXPECT_EQ(model.PageWrites(), 1u) << "a select without data starts no write cycle";
}

TEST_F(EepromModel, SequentialReadRollsOverAtTheEnd)
{
    model.Memory()[2046] = 0x01;
    model.Memory()[2047] = 0x02;
    model.Memory()[0] = 0x03;
    model.Memory()[1] = 0x04;
    SetAddressForRead(2046);
    EXPECT_EQ(bus.Read(true), 0x01);
    EXPECT_EQ(bus.Read(true), 0x02);
    EXPECT_EQ(bus.Read(true), 0x03);
    EXPECT_EQ(bus.Read(false), 0x04);
    bus.Stop();
}

TEST_F(EepromModel, RandomReadTakesTheBlockBitsOfTheDummyWrite)
{
    for (std::size_t i = 0; i < Eeprom24C16Model::kSize; ++i) {
        model.Memory()[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
    }
    for (std::uint32_t address : {0x000u, 0x0FFu, 0x3A7u, 0x5A3u, 0x7FFu}) {
        SetAddressForRead(address);
        EXPECT_EQ(bus.Read(false), model.Memory()[address]) << address;
        bus.Stop();
        // A current-address read goes on from the next byte.
        bus.Start();
        ASSERT_EQ(bus.Write(0xA1), kAcked);
        EXPECT_EQ(bus.Read(false), model.Memory()[(address + 1) % 2048]) << address;
        bus.Stop();
    }
}

TEST_F(EepromModel, RepeatedStartAbandonsLatchedData)
{
    ASSERT_EQ(SelectWrite(0x10), kAcked);
    ASSERT_EQ(bus.Write(0x55), kAcked);
    bus.Start();
    bus.Stop();
    EXPECT_EQ(model.Memory()[0x10], 0xFF);
    EXPECT_EQ(model.PageWrites(), 0u);
}

TEST_F(EepromModel, AnswersOnlyItsFamilyCode)
{
    bus.Start();
    EXPECT_EQ(bus.Write(0xB0), kNotAcked);
    bus.Stop();
    bus.Start();
    EXPECT_EQ(bus.Write(0xAE), kAcked);
    bus.Stop();
}

TEST_F(EepromModel, TracesConditionsBytesAndWhoAcknowledged)
{
    model.SetTracing(true);
    model.Memory()[0x20] = 0x5C;
    SetAddressForRead(0x20);
    bus.Read(true);
    bus.Read(false);
    bus.Stop();
    bus.Start();
    bus.Write(0x12);
    bus.Stop();
    const std::vector<BusTraceEvent> expected = {
        {Kind::Start, 0, Ack::None},         {Kind::Byte, 0xA0, Ack::Eeprom}, {Kind::Byte, 0x20, Ack::Eeprom},
        {Kind::RepeatedStart, 0, Ack::None}, {Kind::Byte, 0xA1, Ack::Eeprom}, {Kind::Byte, 0x5C, Ack::Host},
        {Kind::Byte, 0xFF, Ack::Nobody},     {Kind::Stop, 0, Ack::None},      {Kind::Start, 0, Ack::None},
        {Kind::Byte, 0x12, Ack::Nobody},     {Kind::Stop, 0, Ack::None}};
    EXPECT_EQ(model.Trace(), expected);
    EXPECT_EQ(model.Starts(), 3u);
    EXPECT_EQ(model.Stops(), 2u);
}

TEST_F(EepromModel, DataChangesWhileTheClockIsLowAreNoConditions)
{
    model.Drive(0, 1);
    model.Drive(0, 0);
    model.Drive(0, 1);
    model.Drive(1, 1);
    EXPECT_EQ(model.Starts(), 0u);
    EXPECT_EQ(model.Stops(), 0u);
    EXPECT_EQ(model.HostClockPulses(), 1u);
}

TEST_F(EepromModel, AbsentChipAcknowledgesNothing)
{
    model.SetFault(Eeprom24C16Model::Fault::Absent);
    EXPECT_EQ(SelectWrite(0), kNotAcked);
    bus.Stop();
    EXPECT_EQ(model.Starts(), 1u);
}

TEST_F(EepromModel, WriteProtectedPageAcknowledgesButKeepsItsBytes)
{
    model.SetWriteProtectedPage(2);
    ASSERT_EQ(SelectWrite(0x20), kAcked);
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(bus.Write(0x00), kAcked);
    bus.Stop();
    for (std::size_t i = 0x20; i < 0x30; ++i)
        EXPECT_EQ(model.Memory()[i], 0xFF);
}

TEST_F(EepromModel, RefusedAddressNacksThatByteAndAbortsTheWrite)
{
    model.SetRefusedAddress(0x33);
    ASSERT_EQ(SelectWrite(0x30), kAcked);
    EXPECT_EQ(bus.Write(0x01), kAcked);
    EXPECT_EQ(bus.Write(0x02), kAcked);
    EXPECT_EQ(bus.Write(0x03), kAcked);
    EXPECT_EQ(bus.Write(0x04), kNotAcked);
    bus.Stop();
    EXPECT_EQ(model.Memory()[0x30], 0xFF);
    EXPECT_EQ(model.PageWrites(), 0u);
}

TEST_F(EepromModel, DataStuckLowHidesEveryCondition)
{
    model.SetFault(Eeprom24C16Model::Fault::DataStuckLow);
    EXPECT_EQ(model.Drive(1, 1).sda, 0);
    EXPECT_EQ(SelectWrite(0), kAcked) << "the stuck line reads as an acknowledge";
    bus.Stop();
    EXPECT_EQ(model.Starts(), 0u);
    EXPECT_EQ(model.Stops(), 0u);
}

TEST_F(EepromModel, UnpoweredChipHoldsBothLinesLowButCountsHostPulses)
{
    model.SetFault(Eeprom24C16Model::Fault::Unpowered);
    const BusLevels levels = model.Drive(1, 1);
    EXPECT_EQ(levels.scl, 0);
    EXPECT_EQ(levels.sda, 0);
    for (int i = 0; i < 3; ++i) {
        model.Drive(0, 1);
        model.Drive(1, 1);
    }
    model.Drive(1, 0);
    model.Drive(1, 1);
    EXPECT_EQ(model.HostClockPulses(), 3u);
    EXPECT_EQ(model.Starts(), 0u);
    EXPECT_EQ(model.Stops(), 0u);
}

TEST_F(EepromModel, DisconnectsAfterTheGivenOperations)
{
    model.SetDisconnectAfter(3);
    EXPECT_TRUE(model.ConsumeOperation());
    EXPECT_TRUE(model.ConsumeOperation());
    EXPECT_FALSE(model.Disconnected());
    EXPECT_TRUE(model.ConsumeOperation());
    EXPECT_TRUE(model.Disconnected());
    EXPECT_FALSE(model.ConsumeOperation());
    EXPECT_EQ(model.Operations(), 3u);
    model.ClearFaults();
    EXPECT_TRUE(model.ConsumeOperation());
}

// ---- The family: other sizes, the write-protect pin, the clip ------------------------------------

struct ChipCase {
    const char* name;
    EepromChip chip;
    std::uint8_t addressPins;
    std::vector<std::uint8_t> answered;  // the device selects for writing it acknowledges
    std::uint32_t size;
    std::uint32_t pageSize;
};

void PrintTo(const ChipCase& c, std::ostream* os)
{
    *os << c.name;
}

const ChipCase kChips[] = {
    {"C24C02", EepromChip::C24C02, 0, {0xA0}, 256, 8},
    {"C24C04", EepromChip::C24C04, 0, {0xA0, 0xA2}, 512, 16},
    {"C24C08", EepromChip::C24C08, 0, {0xA0, 0xA2, 0xA4, 0xA6}, 1024, 16},
    {"C24C16", EepromChip::C24C16, 0, {0xA0, 0xA2, 0xA4, 0xA6, 0xA8, 0xAA, 0xAC, 0xAE}, 2048, 16},
    {"C24C32", EepromChip::C24C32, 0, {0xA0}, 4096, 32},
    // Pins wired high move the answers: A0 high on a 24C02, A2 high on a 24C08.
    {"C24C02_A0High", EepromChip::C24C02, 1, {0xA2}, 256, 8},
    {"C24C08_A2High", EepromChip::C24C08, 4, {0xA8, 0xAA, 0xAC, 0xAE}, 1024, 16},
    // A 24C16 has no address pins: their levels change nothing.
    {"C24C16_PinsHigh", EepromChip::C24C16, 7, {0xA0, 0xA2, 0xA4, 0xA6, 0xA8, 0xAA, 0xAC, 0xAE}, 2048, 16},
};

class EepromFamily : public ::testing::TestWithParam<ChipCase> {
protected:
    EepromFamily() : model(clock, GetParam().chip), bus(model)
    {
        model.SetAddressPins(GetParam().addressPins);
    }

    // The row of the engine's device table with the chip's addressing mode.
    std::uint8_t Mode() const { return GetParam().chip == EepromChip::C24C32 ? 2 : 1; }

    // The device select's pin bits at the pins' levels; the block bits below them stay 0.
    std::uint8_t PinBits() const
    {
        unsigned blockBits = 0;
        while (Mode() == 1 && (256u << blockBits) < GetParam().size)
            ++blockBits;
        return static_cast<std::uint8_t>(((GetParam().addressPins >> blockBits) << blockBits) << 1);
    }

    // START, the chip's own control byte for the address, the word-address bytes of its mode.
    int SelectWrite(std::uint32_t address)
    {
        bus.Start();
        if (bus.Write(static_cast<std::uint8_t>(controlByteForWrite(address, Mode()) | PinBits())) != kAcked)
            return kNotAcked;
        if (Mode() == 2 && bus.Write(static_cast<std::uint8_t>(address >> 8)) != kAcked)
            return kNotAcked;
        return bus.Write(static_cast<std::uint8_t>(address & 0xFF));
    }

    SimulatedClock clock;
    SerialEepromModel model;
    BitBanger bus;
};

TEST_P(EepromFamily, AnswersOnlyTheSelectsOfItsBlocks)
{
    std::vector<std::uint8_t> answered;
    for (unsigned control = 0xA0; control <= 0xAE; control += 2) {
        bus.Start();
        if (bus.Write(static_cast<std::uint8_t>(control)) == kAcked)
            answered.push_back(static_cast<std::uint8_t>(control));
        bus.Stop();
    }
    EXPECT_EQ(answered, GetParam().answered);
    EXPECT_EQ(model.PageWrites(), 0u);
    EXPECT_EQ(model.LatchedDataBytes(), 0u) << "a select alone latches nothing";
}

TEST_P(EepromFamily, WritesItsLastPageWrappingInsideItAndReadsRollingOverAtItsEnd)
{
    const ChipCase& chip = GetParam();
    ASSERT_EQ(model.Memory().size(), chip.size);
    const std::uint32_t lastPage = chip.size - chip.pageSize;
    ASSERT_EQ(SelectWrite(lastPage + 2), kAcked);
    std::vector<std::uint8_t> expected(chip.size, 0xFF);
    // Two bytes more than the page holds: the counter wraps to the page's start.
    for (std::uint32_t i = 0; i < chip.pageSize + 2; ++i) {
        const auto value = static_cast<std::uint8_t>(0x30 + i);
        ASSERT_EQ(bus.Write(value), kAcked) << i;
        expected[lastPage + (2 + i) % chip.pageSize] = value;
    }
    bus.Stop();
    EXPECT_EQ(model.Memory(), expected);
    EXPECT_EQ(model.LatchedDataBytes(), chip.pageSize + 2);

    clock.Advance(5000);
    model.Memory()[0] = 0x5A;
    ASSERT_EQ(SelectWrite(chip.size - 1), kAcked);
    bus.Start();
    ASSERT_EQ(bus.Write(static_cast<std::uint8_t>(0xA1 | PinBits())), kAcked);
    EXPECT_EQ(bus.Read(true), expected[chip.size - 1]);
    EXPECT_EQ(bus.Read(false), 0x5A) << "the read rolls over to address 0";
    bus.Stop();
}

INSTANTIATE_TEST_SUITE_P(Chips, EepromFamily, ::testing::ValuesIn(kChips),
                         [](const ::testing::TestParamInfo<ChipCase>& instance) {
                             return std::string(instance.param.name);
                         });

TEST_F(EepromModel, WriteProtectPinAcknowledgesEverythingAndKeepsTheMemory)
{
    model.SetWriteProtected(true);
    const std::vector<std::uint8_t> before = model.Memory();
    ASSERT_EQ(SelectWrite(0x120), kAcked);
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(bus.Write(static_cast<std::uint8_t>(i)), kAcked);
    bus.Stop();
    EXPECT_EQ(model.Memory(), before);
    EXPECT_EQ(model.PageWrites(), 0u);
    EXPECT_FALSE(model.InWriteCycle()) << "no write cycle starts";
    bus.Start();
    EXPECT_EQ(bus.Write(0xA0), kAcked) << "the next select is answered at once";
    bus.Stop();
    model.ClearFaults();
    ASSERT_EQ(SelectWrite(0x120), kAcked);
    ASSERT_EQ(bus.Write(0x77), kAcked);
    bus.Stop();
    EXPECT_EQ(model.Memory()[0x120], 0x77) << "the pin low again, the chip writes";
}

class Clip : public ::testing::Test {
protected:
    // Whether something acknowledges the 24C16's first block now.
    bool Answers()
    {
        bus.Start();
        const bool answered = bus.Write(0xA0) == kAcked;
        bus.Stop();
        return answered;
    }

    SimulatedClock clock;
    RemoteClip clip{clock};
    SerialEepromModel first{clock};
    SerialEepromModel second{clock, EepromChip::C24C02};
    BitBanger bus{clip};
};

TEST_F(Clip, RemotesAnswerOnlyWhileTheyAreOnIt)
{
    clip.Put(first, 1000, 2000);
    clip.Put(second, 3000);
    struct Moment {
        std::uint64_t micros;
        const SerialEepromModel* onClip;
    };
    const Moment moments[] = {{0, nullptr},    {999, nullptr},  {1000, &first},  {1999, &first},
                              {2000, nullptr}, {2999, nullptr}, {3000, &second}, {900000, &second}};
    for (const Moment& moment : moments) {
        clock.SetMicros(moment.micros);
        EXPECT_EQ(clip.OnClip(), moment.onClip) << moment.micros;
        EXPECT_EQ(Answers(), moment.onClip != nullptr) << moment.micros;
    }
    EXPECT_FALSE(clip.Empty());
    clip.TakeOffAt(950000);
    clock.SetMicros(950000);
    EXPECT_EQ(clip.OnClip(), nullptr);
    EXPECT_TRUE(clip.Empty());
    EXPECT_EQ(clip.Drive(1, 0).sda, 0) << "with no remote the lines follow the box";
    EXPECT_EQ(clip.Drive(1, 1).sda, 1);
}

TEST_F(Clip, ARemotePutOnMidTransactionWaitsForAStart)
{
    clip.Put(first, 1000);
    ASSERT_EQ(first.Memory()[0x10], 0xFF);
    // Half a write goes out before the remote is on: it sees only the rest, which is no command.
    bus.Start();
    bus.Write(0xA0);
    clock.SetMicros(1000);
    bus.Write(0x10);
    bus.Write(0x66);
    bus.Stop();
    EXPECT_EQ(first.Memory()[0x10], 0xFF);
    EXPECT_EQ(first.LatchedDataBytes(), 0u);
    EXPECT_TRUE(Answers());
}

TEST_F(Clip, ARemoteCutAfterItsPagesStopsAnswering)
{
    clip.Put(first, 0, RemoteClip::kForever, 2);
    for (std::uint32_t page = 0; page < 3; ++page) {
        bus.Start();
        const bool answered = bus.Write(0xA0) == kAcked;
        bus.Write(static_cast<std::uint8_t>(page * 16));
        bus.Write(0x42);
        bus.Stop();
        clock.Advance(6000);
        EXPECT_EQ(answered, page < 2) << page;
    }
    EXPECT_EQ(first.PageWrites(), 2u);
    EXPECT_EQ(clip.OnClip(), nullptr);
}

TEST_F(Clip, TheBenchPutsRemotesOnOneAfterAnotherAndTakesEachOffAfterItsCycle)
{
    RemoteBench bench(clock, clip, {1000, 2000, 50000});
    SerialEepromModel& a = bench.Add();
    SerialEepromModel& b = bench.Add(EepromChip::C24C04);
    bench.Tick();
    EXPECT_EQ(clip.OnClip(), nullptr);
    clock.Advance(1000);
    EXPECT_EQ(clip.OnClip(), &a);
    bench.Tick();
    bench.CycleEnded();
    clock.Advance(1999);
    EXPECT_EQ(clip.OnClip(), &a);
    clock.Advance(1);
    EXPECT_EQ(clip.OnClip(), nullptr);
    bench.Tick();
    clock.Advance(1000);
    EXPECT_EQ(clip.OnClip(), &b);
    EXPECT_FALSE(bench.Done());
    // Nothing is done with the second: it goes after its longest visit.
    clock.Advance(50000);
    EXPECT_EQ(clip.OnClip(), nullptr);
    bench.Tick();
    EXPECT_TRUE(bench.Done());
}

}  // namespace
}  // namespace zun::sim
