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

// Where records go while they are made: a record's fields and its block are appended as they
// come, and its two sizes, known only once its block is complete, are written back into its
// fields.
class RecordSink {
public:
    virtual void Append(const std::uint8_t* bytes, std::size_t count) = 0;
    // Overwrites bytes appended before; offset counts from the first byte appended.
    virtual void Overwrite(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count) = 0;
    // The number of bytes appended.
    virtual std::uint64_t Size() const = 0;

protected:
    ~RecordSink() = default;
};

struct SourceFile {
    std::string path;  // the file to read, as the host names it
    std::string storedName;  // code-page bytes
    std::string storedFolder;  // code-page bytes, "\" after every level; empty when not stored
    ReadOnlyFileStream::Sharing sharing = ReadOnlyFileStream::Sharing::DenyWrite;
};

// Appends one record per file to a package being written. One writer serves a whole packing,
// so the compressor and the buffers are made once; a record's block passes through them in
// pieces, so a file of any size needs the same memory.
class RecordWriter {
public:
    RecordWriter();

    // AddFileRecord: compresses the file into one zlib stream and appends its record. Nothing
    // is appended when the file cannot be opened or its name not stored; a file that fails to be
    // read or compressed leaves part of a record, and its error stops the packing.
    void AddFileRecord(const SourceFile& source, RecordSink& sink, RecordWriteEvents& events);

private:
    void Compress(const std::uint8_t* data, std::size_t count, int flush, RecordSink& sink);
    // Appends the compressor's output so far and gives it its whole buffer again.
    void AppendOutput(RecordSink& sink);

    Deflater deflater_;
    std::vector<std::uint8_t> input_;
    std::vector<std::uint8_t> output_;
    std::vector<std::uint8_t> header_;
    const SourceFile* source_ = nullptr;  // the file being packed, for its error
    std::uint64_t blockSize_ = 0;  // of the block being appended
};

}  // namespace zun
