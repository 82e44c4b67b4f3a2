#include "zun/archive/package_reader.h"

#include "zun/archive/archive_error.h"

namespace zun {

namespace {

void ReadText(ByteStream& package, std::string& text)
{
    std::uint8_t length = 0;
    package.ReadBuffer(&length, 1);
    text.resize(length);
    package.ReadBuffer(text.data(), length);
}

std::uint32_t ReadUint32(ByteStream& package)
{
    std::uint8_t bytes[4];
    package.ReadBuffer(bytes, sizeof bytes);
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
        | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

bool PackageReader::NextHeader(package_format::RecordHeader& header)
{
    if (package_.Position() >= package_.Size())
        return false;
    ReadText(package_, header.storedFolder);
    ReadText(package_, header.storedName);
    header.uncompressedSize = ReadUint32(package_);
    header.compressedSize = ReadUint32(package_);
    // Every block holds at least a zlib header and an Adler-32, so 0 is damage, as is a length
    // the writer's signed field cannot hold.
    if (header.compressedSize == 0 || header.compressedSize > package_format::kMaxCompressedSize
        || header.compressedSize > package_.Remaining())
        throw ArchiveError::StreamReadError();
    pendingBlock_ = header.compressedSize;
    return true;
}

void PackageReader::ReadBlock(std::vector<std::uint8_t>& block)
{
    block.resize(pendingBlock_);
    package_.ReadBuffer(block.data(), block.size());
    pendingBlock_ = 0;
}

void PackageReader::SkipBlock()
{
    package_.Seek(package_.Position() + pendingBlock_);
    pendingBlock_ = 0;
}

}  // namespace zun
