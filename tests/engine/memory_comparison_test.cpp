// An image beside the memory read back: the ranges, pages and blocks that differ, the counts, the
// CRC-32 of each side, on a table of differences.

#include "sim_programmer.h"
#include "zun/engine/memory_comparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <ostream>
#include <string>

namespace zun::test {
namespace {

using C = MemoryComparison;
using Bytes = std::vector<std::uint8_t>;

struct ComparisonCase {
    const char* name;
    Bytes image;
    // The memory: what the image leaves there, then changed.
    std::function<void(Bytes&)> change;
    std::vector<DifferingRange> ranges;
    std::vector<std::uint32_t> pages;  // the pages that differ
    std::array<std::uint16_t, C::kBlockCount> blocks;  // differing bytes per block
    std::size_t excess;
    std::uint32_t compared;
};
void PrintTo(const ComparisonCase& row, std::ostream* os)
{
    *os << row.name;
}

const Bytes kImage = PatternImage(2048, 3);  // no byte of it is 0xFF

const ComparisonCase kCases[] = {
    {"Equal", kImage, [](Bytes&) {}, {}, {}, {}, 0, 2048},
    {"OneByte",
     kImage,
     [](Bytes& m) { m[0x25A] ^= 0x01; },
     {{0x25A, 1}},
     {37},
     {0, 0, 1, 0, 0, 0, 0, 0},
     0,
     2048},
    {"WholePage",
     kImage,
     [](Bytes& m) { std::fill(m.begin() + 0x250, m.begin() + 0x260, 0xFF); },
     {{0x250, 16}},
     {37},
     {0, 0, 16, 0, 0, 0, 0, 0},
     0,
     2048},
    // A write-protected memory that was erased: nothing of the image took hold.
    {"EveryPage",
     kImage,
     [](Bytes& m) { std::fill(m.begin(), m.end(), 0xFF); },
     {{0, 2048}},
     [] {
         std::vector<std::uint32_t> all(128);
         std::iota(all.begin(), all.end(), 0u);
         return all;
     }(),
     {256, 256, 256, 256, 256, 256, 256, 256},
     0,
     2048},
    {"FirstAndLastByte",
     kImage,
     [](Bytes& m) {
         m[0] ^= 0x80;
         m[2047] ^= 0x80;
     },
     {{0, 1}, {2047, 1}},
     {0, 127},
     {1, 0, 0, 0, 0, 0, 0, 1},
     0,
     2048},
    // Two neighbouring bytes on either side of a page boundary are one range in two pages.
    {"RangeAcrossPages",
     kImage,
     [](Bytes& m) {
         m[0x10F] = 0xFF;
         m[0x110] = 0xFF;
     },
     {{0x10F, 2}},
     {16, 17},
     {0, 2, 0, 0, 0, 0, 0, 0},
     0,
     2048},
    // Past a short image the memory must read 0xFF, as the write pass left it.
    {"PaddingAfterAShortImage",
     PatternImage(100, 3),
     [](Bytes& m) {
         m[100] = 0x00;
         m[1500] = 0x7E;
     },
     {{100, 1}, {1500, 1}},
     {6, 93},
     {1, 0, 0, 0, 0, 1, 0, 0},
     0,
     2048},
    {"ShortImageEqual", PatternImage(100, 3), [](Bytes&) {}, {}, {}, {}, 0, 2048},
    {"EmptyImage", {}, [](Bytes& m) { m[7] = 0x00; }, {{7, 1}}, {0}, {1, 0, 0, 0, 0, 0, 0, 0}, 0, 2048},
    // Only the first 2048 bytes of a longer image reach the memory; the rest is counted, not compared.
    {"LongerImage",
     PatternImage(2100, 3),
     [](Bytes& m) { m[2047] = 0xFF; },
     {{2047, 1}},
     {127},
     {0, 0, 0, 0, 0, 0, 0, 1},
     52,
     2048},
    // A read that stopped after page 2 and a half compares only what it delivered.
    {"ReadStoppedEarly",
     kImage,
     [](Bytes& m) {
         m.resize(40);
         m[33] = 0xFF;
     },
     {{33, 1}},
     {2},
     {1, 0, 0, 0, 0, 0, 0, 0},
     0,
     40},
};

class Comparison : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(Comparison, FindsTheRangesPagesAndBlocksThatDiffer)
{
    const ComparisonCase& row = GetParam();
    Bytes memory = WrittenMemory(row.image);
    row.change(memory);
    const MemoryComparison c = CompareMemory(row.image, memory);

    EXPECT_EQ(c.ranges, row.ranges);
    std::uint32_t rangeBytes = 0;
    for (const DifferingRange& range : c.ranges)
        rangeBytes += range.length;
    EXPECT_EQ(c.differingBytes, rangeBytes);
    EXPECT_EQ(c.Equal(), row.ranges.empty());
    EXPECT_EQ(c.FirstDifference(),
              row.ranges.empty() ? std::nullopt : std::optional<std::uint32_t>(row.ranges.front().address));

    std::vector<std::uint32_t> pages;
    std::uint32_t pageBytes = 0;
    for (std::uint32_t page = 0; page < C::kPageCount; ++page) {
        if (c.PageDiffers(page))
            pages.push_back(page);
        pageBytes += c.pageDifferences[page];
    }
    EXPECT_EQ(pages, row.pages);
    EXPECT_EQ(c.DifferingPages(), row.pages.size());
    EXPECT_EQ(pageBytes, c.differingBytes);
    EXPECT_EQ(c.blockDifferences, row.blocks);

    EXPECT_EQ(c.ComparedBytes(), row.compared);
    EXPECT_EQ(c.ComparedPages(), (row.compared + 15) / 16);
    EXPECT_EQ(c.imageLength, row.image.size());
    EXPECT_EQ(c.ImageExcess(), row.excess);

    // The image side is what writing it leaves: its bytes, 0xFF after them, never more than 2048.
    ASSERT_EQ(c.image.size(), 2048u);
    const std::size_t kept = std::min<std::size_t>(row.image.size(), 2048);
    EXPECT_TRUE(std::equal(row.image.begin(), row.image.begin() + static_cast<std::ptrdiff_t>(kept),
                           c.image.begin()));
    EXPECT_TRUE(std::all_of(c.image.begin() + static_cast<std::ptrdiff_t>(kept), c.image.end(),
                            [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(c.memory, memory);
    EXPECT_EQ(c.imageCrc, Crc32(c.image));
    EXPECT_EQ(c.memoryCrc, Crc32(memory));
    if (c.Equal() && row.compared == 2048) {
        EXPECT_EQ(c.imageCrc, c.memoryCrc) << "an image and the memory it was written into";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Comparison, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ComparisonCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(MemoryComparisonCrc, IsZlibsCrc32OverTheBytesCompared)
{
    const std::string check = "123456789";
    EXPECT_EQ(Crc32(Bytes(check.begin(), check.end())), 0xCBF43926u) << "CRC-32's check value";
    // An erased memory; an empty image leaves exactly that.
    EXPECT_EQ(Crc32(Bytes(2048, 0xFF)), 0x3F55D17Fu);
    EXPECT_EQ(CompareMemory({}, Bytes(2048, 0xFF)).imageCrc, 0x3F55D17Fu);
}

TEST(MemoryComparisonSignature, IsTheImagesFirstSixBytes)
{
    const std::string start = "QXAT1 and more";
    EXPECT_EQ(CompareMemory(Bytes(start.begin(), start.end()), {}).ImageSignature(), "QXAT1 ");
    EXPECT_EQ(CompareMemory(Bytes(start.begin(), start.begin() + 5), {}).ImageSignature(), "")
        << "five bytes are no signature, even padded with 0xFF";
}

}  // namespace
}  // namespace zun::test
