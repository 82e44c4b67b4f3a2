#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zun {

// A readable, seekable run of bytes: what the package reader walks.
class ByteStream {
public:
    ByteStream() = default;
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;
    virtual ~ByteStream() = default;

    // Reads up to count bytes; fewer only at the end of the stream.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    virtual std::uint64_t Position() const = 0;
    virtual std::uint64_t Size() const = 0;
    virtual void Seek(std::uint64_t position) = 0;

    // Reads exactly count bytes, or raises "Stream read error" when the stream ends first.
    void ReadBuffer(void* buffer, std::size_t count);
    std::uint64_t Remaining() const;

protected:
    ByteStream(ByteStream&&) = default;
    ByteStream& operator=(ByteStream&&) = default;
};

// A growable in-memory byte stream: the package PackFolderToStream returns, a package in memory.
class MemoryStream final : public ByteStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes);
    MemoryStream(MemoryStream&&) = default;
    MemoryStream& operator=(MemoryStream&&) = default;
    ~MemoryStream() override = default;

    std::size_t Read(void* buffer, std::size_t count) override;
    std::uint64_t Position() const override { return position_; }
    std::uint64_t Size() const override { return bytes_.size(); }
    void Seek(std::uint64_t position) override;

    // Writes at the current position, growing the stream as needed.
    void Write(const void* buffer, std::size_t count);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> TakeBytes();

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace zun
