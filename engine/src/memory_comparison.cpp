#include "zun/engine/memory_comparison.h"

#include <zlib.h>

#include <algorithm>

namespace zun {

std::uint32_t MemoryComparison::ComparedPages() const
{
    return (ComparedBytes() + kPageSize - 1) / kPageSize;
}

std::uint32_t MemoryComparison::DifferingPages() const
{
    return static_cast<std::uint32_t>(std::count_if(pageDifferences.begin(), pageDifferences.end(),
                                                    [](std::uint8_t count) { return count != 0; }));
}

std::optional<std::uint32_t> MemoryComparison::FirstDifference() const
{
    if (ranges.empty())
        return std::nullopt;
    return ranges.front().address;
}

std::string MemoryComparison::ImageSignature() const
{
    if (imageLength < kSignatureLength)
        return {};
    return std::string(image.begin(), image.begin() + kSignatureLength);
}

std::vector<std::uint8_t> WrittenMemory(const std::vector<std::uint8_t>& image)
{
    std::vector<std::uint8_t> memory(MemoryComparison::kMemorySize, 0xFF);
    std::copy_n(image.begin(), std::min<std::size_t>(image.size(), memory.size()), memory.begin());
    return memory;
}

std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes)
{
    // The bytes compared are at most a memory's 2048, well inside zlib's length type.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size()));
    return static_cast<std::uint32_t>(crc);
}

MemoryComparison CompareMemory(const std::vector<std::uint8_t>& image,
                               const std::vector<std::uint8_t>& memory)
{
    using C = MemoryComparison;
    C comparison;
    comparison.image = WrittenMemory(image);
    comparison.imageLength = image.size();
    comparison.memory.assign(
        memory.begin(),
        memory.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(memory.size(), C::kMemorySize)));
    comparison.imageCrc = Crc32(comparison.image);
    comparison.memoryCrc = Crc32(comparison.memory);

    const std::uint32_t compared = comparison.ComparedBytes();
    for (std::uint32_t address = 0; address < compared; ++address) {
        if (comparison.image[address] == comparison.memory[address])
            continue;
        ++comparison.differingBytes;
        ++comparison.pageDifferences[address / C::kPageSize];
        ++comparison.blockDifferences[address / C::kBlockSize];
        std::vector<DifferingRange>& ranges = comparison.ranges;
        if (!ranges.empty() && ranges.back().address + ranges.back().length == address)
            ++ranges.back().length;
        else
            ranges.push_back({address, 1});
    }
    return comparison;
}

}  // namespace zun
