#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace zun {

// The program's version block has the layout of a Windows version resource: a 6-byte
// header, the UTF-16 key "VS_VERSION_INFO" padded to byte 40, then the fixed file
// information (VS_FIXEDFILEINFO): signature 0xFEEF04BD at 40, dwFileVersionMS at 48,
// dwFileVersionLS at 52, all little-endian.
inline constexpr std::size_t kVersionBlockSize = 92;
inline constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BDu;

using VersionBlock = std::array<std::uint8_t, kVersionBlockSize>;
constexpr VersionBlock MakeVersionBlock(std::uint16_t major, std::uint16_t minor, std::uint16_t release,
                                        std::uint16_t build);

// The four numbers of the file version, decimal, joined by ".": the words at bytes 50, 48,
// 54 and 52. Empty when the bytes are not a version block (too short, no signature).
QString FileVersionFromBlock(const QByteArray& block);

// The version block the program carries (empty when it was built without a version).
QByteArray ProgramVersionBlock();

// "1.0.0.7" for this program; empty without a version block.
QString FileVersionString();

namespace version_block_detail {

constexpr void PutWord(VersionBlock& block, std::size_t at, std::uint16_t value)
{
    block[at] = static_cast<std::uint8_t>(value & 0xFFu);
    block[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void PutDword(VersionBlock& block, std::size_t at, std::uint32_t value)
{
    PutWord(block, at, static_cast<std::uint16_t>(value & 0xFFFFu));
    PutWord(block, at + 2, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace version_block_detail

constexpr VersionBlock MakeVersionBlock(std::uint16_t major, std::uint16_t minor, std::uint16_t release,
                                        std::uint16_t build)
{
    using version_block_detail::PutDword;
    using version_block_detail::PutWord;
    VersionBlock block{};
    PutWord(block, 0, static_cast<std::uint16_t>(kVersionBlockSize));  // wLength
    PutWord(block, 2, 52);  // wValueLength: sizeof(VS_FIXEDFILEINFO)
    PutWord(block, 4, 0);  // wType: binary
    constexpr char kKey[] = "VS_VERSION_INFO";
    for (std::size_t i = 0; i < sizeof kKey; ++i) {  // UTF-16LE with its terminator
        PutWord(block, 6 + 2 * i, static_cast<std::uint16_t>(kKey[i]));
    }
    PutDword(block, 40, kFixedFileInfoSignature);
    PutDword(block, 44, 0x00010000u);  // dwStrucVersion 1.0
    const std::uint32_t versionMs = (std::uint32_t{major} << 16) | minor;
    const std::uint32_t versionLs = (std::uint32_t{release} << 16) | build;
    PutDword(block, 48, versionMs);  // dwFileVersionMS
    PutDword(block, 52, versionLs);  // dwFileVersionLS
    PutDword(block, 56, versionMs);  // dwProductVersionMS
    PutDword(block, 60, versionLs);  // dwProductVersionLS
    PutDword(block, 64, 0x3Fu);  // dwFileFlagsMask
    PutDword(block, 72, 0x00040004u);  // dwFileOS: VOS_NT_WINDOWS32
    PutDword(block, 76, 1u);  // dwFileType: VFT_APP
    return block;
}

}  // namespace zun
