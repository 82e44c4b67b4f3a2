#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zun {

// A run of neighbouring addresses whose bytes differ.
struct DifferingRange {
    std::uint32_t address = 0;
    std::uint32_t length = 0;

    bool operator==(const DifferingRange& other) const
    {
        return address == other.address && length == other.length;
    }
};

// An image set beside the remote's 24C16 memory, byte by byte, as the verify compares them: the
// image's first 2048 bytes, 0xFF (the erased state the write pass leaves) past its end. What a
// memory view, a verify's listing and a failure's detail are built from. Plain data: no bus, no
// window.
struct MemoryComparison {
    static constexpr std::uint32_t kMemorySize = 2048;
    static constexpr std::uint32_t kPageSize = 16;
    static constexpr std::uint32_t kBlockSize = 256;  // one device-select block: 0xA0, 0xA2 ... 0xAE
    static constexpr std::uint32_t kPageCount = kMemorySize / kPageSize;
    static constexpr std::uint32_t kBlockCount = kMemorySize / kBlockSize;
    static constexpr std::uint32_t kSignatureLength = 6;

    // The 2048 bytes the image leaves in the memory, and the memory's bytes from address 0: all
    // 2048 after a whole read, fewer when the read stopped early (then only those are compared).
    std::vector<std::uint8_t> image;
    std::vector<std::uint8_t> memory;
    // The image's own length: shorter ones are padded with 0xFF, longer ones have bytes that no
    // 24C16 holds and that are not compared (ImageExcess).
    std::size_t imageLength = 0;

    // zlib's CRC-32 of each side as compared: the image's over its 2048 padded bytes (so an image
    // and a backup of the memory it was written into have the same CRC), the memory's over the
    // bytes read.
    std::uint32_t imageCrc = 0;
    std::uint32_t memoryCrc = 0;

    std::uint32_t differingBytes = 0;
    std::vector<DifferingRange> ranges;  // in address order, each as long as it runs
    std::array<std::uint8_t, kPageCount> pageDifferences{};  // differing bytes of each page
    std::array<std::uint16_t, kBlockCount> blockDifferences{};  // differing bytes of each block

    bool Equal() const { return differingBytes == 0; }
    std::uint32_t ComparedBytes() const { return static_cast<std::uint32_t>(memory.size()); }
    // Pages read back (a page the read only began counts), and how many of them differ.
    std::uint32_t ComparedPages() const;
    std::uint32_t DifferingPages() const;
    bool PageDiffers(std::uint32_t page) const { return page < kPageCount && pageDifferences[page] != 0; }
    std::optional<std::uint32_t> FirstDifference() const;
    // Image bytes past the memory's end, which are never written or compared.
    std::size_t ImageExcess() const { return imageLength > kMemorySize ? imageLength - kMemorySize : 0; }
    // The image's first six bytes, its model's signature; empty for an image shorter than that.
    std::string ImageSignature() const;
};

// The bytes writing 'image' leaves in a 24C16: its first 2048, 0xFF past its end.
std::vector<std::uint8_t> WrittenMemory(const std::vector<std::uint8_t>& image);

// Compares the image as written with 'memory', the bytes read from address 0 (at most 2048 are
// looked at).
MemoryComparison CompareMemory(const std::vector<std::uint8_t>& image,
                               const std::vector<std::uint8_t>& memory);

// zlib's CRC-32 of the bytes.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes);

}  // namespace zun
