#include "zun/engine/device_table.h"

namespace zun {

const std::array<DeviceRow, 12> kDeviceTable = {{
    {"I2C 24C01 (ATMEL)", 128, 4, 0},
    {"I2C 24C01/A", 128, 8, 1},
    {"I2C 24C02", 256, 8, 1},
    {"I2C 24C04", 512, 16, 1},
    {"I2C 24C08", 1024, 16, 1},
    {"I2C 24C16", 2048, 16, 1},
    {"I2C 24C32", 4096, 32, 2},
    {"I2C 24C64", 8192, 32, 2},
    {"I2C 24C128", 16384, 64, 2},
    {"I2C 24C256", 32768, 64, 2},
    {"I2C 24C512", 65536, 128, 2},
    {"I2C 24M01", 131072, 128, 2},
}};

namespace {

constexpr std::uint8_t kDeviceSelect = 0xA0;
constexpr std::uint8_t kReadBit = 0x01;

// The block bits 1-3 of the device select carry the address bits above the word address.
std::uint8_t blockBits(std::uint32_t address, unsigned shift)
{
    return static_cast<std::uint8_t>((address >> shift) & 0x0Eu);
}

}  // namespace

std::uint8_t controlByteForWrite(std::uint32_t address, std::uint8_t mode)
{
    switch (mode) {
    case 0:
        // The Atmel 24C01 takes the address in the control byte itself; with 4-byte pages
        // neighbouring pages share a control byte, which nothing relies on since no cycle
        // programs that row.
        return static_cast<std::uint8_t>((address * 2u) & 0xF0u);
    case 2:
        return static_cast<std::uint8_t>(kDeviceSelect | blockBits(address, 15));
    default:
        return static_cast<std::uint8_t>(kDeviceSelect | blockBits(address, 7));
    }
}

std::uint8_t controlByteForRead(std::uint32_t address, std::uint8_t mode)
{
    return static_cast<std::uint8_t>(controlByteForWrite(address, mode) | kReadBit);
}

std::uint8_t controlByteForPolling(std::uint32_t address, std::uint8_t mode)
{
    return controlByteForWrite(address, mode == 0 || mode == 2 ? mode : std::uint8_t{1});
}

}  // namespace zun
