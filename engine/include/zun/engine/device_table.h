#pragma once

#include <array>
#include <cstdint>

namespace zun {

struct DeviceRow {
    const char* name;
    std::uint32_t size;  // bytes
    std::uint16_t pageSize;  // bytes
    std::uint8_t mode;  // addressing mode: 0, 1 or 2
};

// The EEPROM families the engine knows, indexed by TMemProg::DeviceIndex.
extern const std::array<DeviceRow, 12> kDeviceTable;

// Control bytes and word-address bytes of the three addressing modes.
// Mode 1 carries address bits 8-10 in control bits 1-3 and one word-address byte; mode 2 carries
// address bits 16-18 there and a two-byte word address, high byte first; mode 0 (24C01 as made by
// Atmel) puts the address in the control byte and sends no word address.
std::uint8_t controlByteForWrite(std::uint32_t address, std::uint8_t mode);
std::uint8_t controlByteForRead(std::uint32_t address, std::uint8_t mode);
// Acknowledge polling takes the mode 1 form for any mode other than 0 and 2.
std::uint8_t controlByteForPolling(std::uint32_t address, std::uint8_t mode);
inline bool isKnownMode(std::uint8_t mode)
{
    return mode <= 2;
}

}  // namespace zun
