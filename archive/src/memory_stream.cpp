#include <algorithm>
#include <cstring>
#include <utility>

#include "zun/archive/archive_error.h"
#include "zun/archive/byte_stream.h"

namespace zun {

void ByteStream::ReadBuffer(void* buffer, std::size_t count)
{
    if (Read(buffer, count) != count)
        throw ArchiveError::StreamReadError();
}

std::uint64_t ByteStream::Remaining() const
{
    const std::uint64_t size = Size();
    const std::uint64_t position = Position();
    return position < size ? size - position : 0;
}

MemoryStream::MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

std::size_t MemoryStream::Read(void* buffer, std::size_t count)
{
    const std::size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    const std::size_t taken = std::min(count, available);
    if (taken > 0)
        std::memcpy(buffer, bytes_.data() + position_, taken);
    position_ += taken;
    return taken;
}

void MemoryStream::Seek(std::uint64_t position)
{
    position_ = static_cast<std::size_t>(std::min<std::uint64_t>(position, bytes_.size()));
}

void MemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    // Seek keeps the position within the stream, so a write overlaps its end or appends to it.
    const std::size_t overlap = std::min(count, bytes_.size() - position_);
    if (overlap > 0)
        std::memcpy(bytes_.data() + position_, bytes, overlap);
    // Appending grows geometrically and copies once, without zero-filling the new bytes first.
    bytes_.insert(bytes_.end(), bytes + overlap, bytes + count);
    position_ += count;
}

std::vector<std::uint8_t> MemoryStream::TakeBytes()
{
    position_ = 0;
    return std::exchange(bytes_, {});
}

}  // namespace zun
