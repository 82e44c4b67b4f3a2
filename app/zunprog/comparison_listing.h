#pragma once

#include "zun/engine/memory_comparison.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace zun::cli {

// What the two sides of a comparison are called in a listing: the image and the memory (their
// bytes "written" and "read") for a memory verified against an image, "A" and "B" for two files.
struct ComparisonLabels {
    std::string first;
    std::string second;
    std::string firstBytes;
    std::string secondBytes;
};

// A CRC-32 as zunprog prints it, "0x1A2B3C4D".
std::string CrcText(std::uint32_t crc);

// One line about an image as the memory holds it: its name (escaped), its length and how a
// 24C16 takes it (0xFF after a short one, the excess of a long one not compared), its model, and
// the CRC-32 of the 2048 bytes it leaves in the memory.
void PrintImageLine(const std::string& label, const std::string& name, std::size_t length,
                    const std::string& signature, std::uint32_t crc, std::ostream& out);

// The differing ranges, one a line (address, length, each side's bytes: the first eight of a
// longer range), the first eight ranges unless 'all', then the summary: "3 pages differ (blocks
// 2, 5), 41 bytes, the first at 0x250; CRC-32 image 0x..., memory 0x...".
void PrintDifferences(const MemoryComparison& comparison, const ComparisonLabels& labels, bool all,
                      std::ostream& out);

}  // namespace zun::cli
