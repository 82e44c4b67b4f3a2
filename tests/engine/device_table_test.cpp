/*
 * Checks the table of memory chips and the functions that turn an address and a mode into the
 * control byte for writing, reading and polling. The table tests look at the values stored in the
 * rows; the control byte tests compare all three functions for one address at a time.
 */
#include "zun/engine/device_table.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zun {
namespace {

TEST(DeviceTable, RowInUseIsThe24C16)
{
    // Taken by position, so a row inserted before it would shift the 24C16 and fail here.
    const DeviceRow& row = kDeviceTable[5];
    EXPECT_STREQ(row.name, "I2C 24C16");
    EXPECT_EQ(row.size, 2048u);
    EXPECT_EQ(row.pageSize, 16u);
    EXPECT_EQ(row.mode, 1u);
}

TEST(DeviceTable, EveryRowHoldsWholePages)
{
    for (const DeviceRow& row : kDeviceTable) {
        // Stops the test on a zero page size, which the remainder below would divide by.
        ASSERT_NE(row.pageSize, 0u) << row.name;
        EXPECT_EQ(row.size % row.pageSize, 0u) << row.name;
        EXPECT_TRUE(isKnownMode(row.mode)) << row.name;
    }
}

// The read byte is the write byte with bit 0 set; the polling byte equals the write byte in these
// cases.
struct ControlCase {
    std::uint32_t address;
    std::uint8_t mode;
    std::uint8_t write;
    std::uint8_t read;
    std::uint8_t polling;
};

class ControlBytes : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlBytes, CarryTheHighAddressBitsOfTheMode)
{
    const ControlCase& c = GetParam();
    EXPECT_EQ(controlByteForWrite(c.address, c.mode), c.write);
    EXPECT_EQ(controlByteForRead(c.address, c.mode), c.read);
    EXPECT_EQ(controlByteForPolling(c.address, c.mode), c.polling);
}

// In mode 1, 0x7F0 has 7 in bits 8-10, and 0xA0 + 7 * 2 = 0xAE. In mode 2, 0x0FFFF is the last
// address giving 0xA0, and 0x10000 the first giving 0xA2.
INSTANTIATE_TEST_SUITE_P(Cases, ControlBytes,
                         ::testing::Values(
                             // Mode 1: address bits 8-10 in control bits 1-3.
                             ControlCase{0x000, 1, 0xA0, 0xA1, 0xA0}, ControlCase{0x0F0, 1, 0xA0, 0xA1, 0xA0},
                             ControlCase{0x100, 1, 0xA2, 0xA3, 0xA2}, ControlCase{0x7F0, 1, 0xAE, 0xAF, 0xAE},
                             // Mode 2: address bits 16-18 there.
                             ControlCase{0x0FFFF, 2, 0xA0, 0xA1, 0xA0},
                             ControlCase{0x10000, 2, 0xA2, 0xA3, 0xA2},
                             ControlCase{0x1FF80, 2, 0xA2, 0xA3, 0xA2},
                             // Mode 0: the address itself in the control byte.
                             ControlCase{0x00, 0, 0x00, 0x01, 0x00}, ControlCase{0x0C, 0, 0x10, 0x11, 0x10},
                             ControlCase{0x7C, 0, 0xF0, 0xF1, 0xF0},
                             // Polling takes the mode 1 form for an unknown mode.
                             ControlCase{0x300, 7, 0xA6, 0xA7, 0xA6}));

}  // namespace
}  // namespace zun
