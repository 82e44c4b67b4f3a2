#pragma once

#include <cstdint>
#include <vector>

#include "record_writer.h"
#include "zun/archive/byte_stream.h"
#include "zun/archive/pending_file.h"

namespace zun {

// Appends records to an in-memory stream (the package PackFolderToStream returns).
class StreamRecordSink final : public RecordSink {
public:
    explicit StreamRecordSink(MemoryStream& stream) : stream_(stream) {}
    void Append(const std::uint8_t* header, std::size_t headerSize, const std::uint8_t* block,
                std::size_t blockSize) override;

private:
    MemoryStream& stream_;
};

// Holds each record in a buffer of its own size until the package file is written. Unlike one
// growing buffer this never copies the package to a larger place while it grows, which on a
// 10 MB package costs more page faults than the compression saves.
class RecordList final : public RecordSink {
public:
    void Append(const std::uint8_t* header, std::size_t headerSize, const std::uint8_t* block,
                std::size_t blockSize) override;
    void WriteTo(PendingFile& file) const;

private:
    std::vector<std::vector<std::uint8_t>> records_;
};

}  // namespace zun
