#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zun/archive/byte_stream.h"

namespace zun {

// A file opened for reading: a source file being packed or a package being unpacked.
class ReadOnlyFileStream final : public ByteStream {
public:
    enum class Sharing {
        DenyWrite,
        DenyNone
    };

    // Raises "Cannot open file "<path>". <reason>" when the file cannot be opened.
    ReadOnlyFileStream(const std::string& path, Sharing sharing);
    ~ReadOnlyFileStream() override;

    // Reads until count bytes are in or the file ends; a failing read raises "Stream read error".
    std::size_t Read(void* buffer, std::size_t count) override;
    std::uint64_t Position() const override { return position_; }
    // The size the file had when it was opened.
    std::uint64_t Size() const override { return size_; }
    void Seek(std::uint64_t position) override;

private:
    std::size_t ReadFromFile(char* buffer, std::size_t count);

    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
    // Record fields are read a few bytes at a time; they come from this buffer, while large
    // reads (blocks, source chunks) go straight to the caller's memory.
    std::unique_ptr<char[]> buffer_;
    std::size_t buffered_ = 0;
    std::size_t taken_ = 0;
};

}  // namespace zun
