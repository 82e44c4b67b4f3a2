#include "zun/engine/sim/eeprom_model.h"
#include "zun/engine/sim/simulated_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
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
    std::array<std::uint8_t, Eeprom24C16Model::kSize> expected = model.Memory();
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

}  // namespace
}  // namespace zun::sim
