#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zlib_streams.h"
#include "zun/archive/file_stream.h"

namespace zun {

// What a record writer reports while it packs one source file.
class RecordWriteEvents {
public:
    virtual void BeforeCompression(const std::string& sourcePath) = 0;
    // After every take read from the source, the final empty take included.
    virtual void ChunkRead(std::uint64_t position, std::uint64_t size) = 0;
    virtual void AfterCompression(const std::string& sourcePath) = 0;

protected:
    ~RecordWriteEvents() = default;
};

// Where finished records go, each as its header fields and its block.
class RecordSink {
public:
    virtual void Append(const std::uint8_t* header, std::size_t headerSize, const std::uint8_t* block,
                        std::size_t blockSize) = 0;

protected:
    ~RecordSink() = default;
};

struct SourceFile {
    std::string path;  // the file to read, as the host names it
    std::string storedName;  // code-page bytes
    std::string storedFolder;  // code-page bytes, "\" after every level; empty when not stored
    ReadOnlyFileStream::Sharing sharing = ReadOnlyFileStream::Sharing::DenyWrite;
};

// Appends one record per file to a package being assembled. One writer serves a whole packing,
// so the compressor and the buffers are made once.
class RecordWriter {
public:
    RecordWriter();

    // AddFileRecord: compresses the file into one zlib stream and appends its record. Nothing
    // is appended when the file cannot be read or compressed.
    void AddFileRecord(const SourceFile& source, RecordSink& sink, RecordWriteEvents& events);

private:
    void Compress(const std::uint8_t* data, std::size_t count, int flush);
    void MakeRoomForOutput();

    Deflater deflater_;
    std::vector<std::uint8_t> input_;
    std::vector<std::uint8_t> block_;
    std::vector<std::uint8_t> header_;
};

}  // namespace zun
