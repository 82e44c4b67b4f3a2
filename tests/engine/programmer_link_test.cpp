// The transaction forms that go byte by byte (those of the COM link): which bytes a select sends
// for each addressing mode, and that it stops at the first byte nobody acknowledged.

#include "zun/engine/programmer_link.h"
#include "zun/engine/timing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace zun {
namespace {

// A link that records the bytes it is given and refuses the n-th one (counting from 0).
class ByteRecorder final : public ProgrammerLink {
public:
    ByteRecorder(TTiming& timer, int refuseByte) : ProgrammerLink(timer), refuseByte_(refuseByte) {}

    bool Open() override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    void SetClockLine(int) override {}
    void SetDataLine(int) override {}
    int ReadDataLine() override { return 1; }
    int ReadClockLine() override { return 1; }
    bool BusStart() override
    {
        ++starts;
        return true;
    }
    void BusStop() override { ++stops; }
    void TransferByte(std::uint8_t& byte, std::uint8_t& ack) override
    {
        ack = static_cast<int>(bytes.size()) == refuseByte_ ? 1 : 0;
        bytes.push_back(byte);
    }

    std::vector<std::uint8_t> bytes;
    int starts = 0;
    int stops = 0;

private:
    int refuseByte_;
};

struct SelectCase {
    const char* name;
    std::uint32_t address;
    std::uint8_t mode;
    bool forRead;
    int refuseByte;  // -1: every byte acknowledged
    std::vector<std::uint8_t> bytes;
    bool result;
};
void PrintTo(const SelectCase& row, std::ostream* os)
{
    *os << row.name;
}

class ByteWiseSelect : public ::testing::TestWithParam<SelectCase> {};

TEST_P(ByteWiseSelect, SendsTheModesBytesUpToTheFirstRefusal)
{
    const SelectCase& c = GetParam();
    TTiming timer;
    ByteRecorder link(timer, c.refuseByte);
    const bool result =
        c.forRead ? link.SelectForRead(c.address, c.mode) : link.SelectForWrite(c.address, c.mode);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(link.bytes, c.bytes);
    EXPECT_EQ(link.starts, c.bytes.empty() ? 0 : 1);
    EXPECT_EQ(link.stops, 0) << "a select sends no stop of its own";
}

INSTANTIATE_TEST_SUITE_P(Modes, ByteWiseSelect,
                         ::testing::Values(
                             // Mode 1: address bits 8-10 in the control byte, one word-address byte.
                             SelectCase{"Mode1Write", 0x1F0, 1, false, -1, {0xA2, 0xF0}, true},
                             // Mode 2: bits 16-18 in the control byte, the word address high byte first.
                             SelectCase{"Mode2Write", 0x51234, 2, false, -1, {0xAA, 0x12, 0x34}, true},
                             SelectCase{"Mode2HighByteRefused", 0x51234, 2, false, 1, {0xAA, 0x12}, false},
                             // Mode 0: the address in the control byte, no word address.
                             SelectCase{"Mode0Write", 0x0C, 0, false, -1, {0x10}, true},
                             SelectCase{"ControlByteRefused", 0x1F0, 1, false, 0, {0xA2}, false},
                             SelectCase{"UnknownModeSendsNothing", 0, 3, false, -1, {}, false},
                             SelectCase{"Mode1Read", 0x1F0, 1, true, -1, {0xA3}, true},
                             SelectCase{"Mode0Read", 0, 0, true, -1, {0x01}, true},
                             SelectCase{"ReadRefused", 0, 1, true, 0, {0xA1}, false},
                             SelectCase{"UnknownModeReadSendsNothing", 0, 9, true, -1, {}, false}),
                         [](const ::testing::TestParamInfo<SelectCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace zun
