#include "record_writer.h"

#include <algorithm>

#include "zun/archive/archive_error.h"
#include "zun/archive/package_format.h"

namespace zun {

namespace {

using package_format::kChunkSize;

// Reading in larger pieces saves system calls; the source is still fed and reported in
// 1024-byte takes, so the block and the progress are those of 1024-byte reads.
constexpr std::size_t kReadSize = 64 * kChunkSize;

void CheckStorable(const SourceFile& source)
{
    if (source.storedName.size() > package_format::kMaxTextLength)
        throw ArchiveError::NameNotStorable(source.path, "the name is longer than 255 bytes");
    if (source.storedFolder.size() > package_format::kMaxTextLength)
        throw ArchiveError::NameNotStorable(source.path, "its folder is longer than 255 bytes");
}

void PutText(std::vector<std::uint8_t>& header, const std::string& text)
{
    header.push_back(static_cast<std::uint8_t>(text.size()));
    header.insert(header.end(), text.begin(), text.end());
}

void PutUint32(std::vector<std::uint8_t>& header, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        header.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

RecordWriter::RecordWriter() : input_(kReadSize), output_(kReadSize) {}

void RecordWriter::AddFileRecord(const SourceFile& source, RecordSink& sink, RecordWriteEvents& events)
{
    CheckStorable(source);
    ReadOnlyFileStream file(source.path, source.sharing);
    const std::uint64_t size = file.Size();
    deflater_.Reset();
    z_stream& stream = deflater_.Stream();
    stream.next_out = output_.data();
    stream.avail_out = static_cast<uInt>(output_.size());
    source_ = &source;
    blockSize_ = 0;

    events.BeforeCompression(source.path);
    // The two sizes follow when the block is complete; until then their places hold zeros.
    header_.clear();
    PutText(header_, source.storedFolder);
    PutText(header_, source.storedName);
    const std::uint64_t sizesAt = sink.Size() + header_.size();
    PutUint32(header_, 0);
    PutUint32(header_, 0);
    sink.Append(header_.data(), header_.size());
    std::uint64_t position = 0;
    for (;;) {
        const std::size_t got = file.Read(input_.data(), input_.size());
        // deflate's output does not depend on how its input is divided, so the whole read goes in
        // at once; progress still counts the 1024-byte takes.
        if (got > 0)
            Compress(input_.data(), got, Z_NO_FLUSH, sink);
        for (std::size_t offset = 0; offset < got; offset += kChunkSize) {
            position += std::min(kChunkSize, got - offset);
            events.ChunkRead(position, size);
        }
        if (got < input_.size()) {
            events.ChunkRead(position, size);  // the read of 0 bytes that ends the file
            break;
        }
    }
    Compress(nullptr, 0, Z_FINISH, sink);
    AppendOutput(sink);
    events.AfterCompression(source.path);

    header_.clear();
    PutUint32(header_, static_cast<std::uint32_t>(position));  // the low 32 bits of the size
    PutUint32(header_, static_cast<std::uint32_t>(blockSize_));
    sink.Overwrite(sizesAt, header_.data(), header_.size());
    source_ = nullptr;
}

void RecordWriter::Compress(const std::uint8_t* data, std::size_t count, int flush, RecordSink& sink)
{
    z_stream& stream = deflater_.Stream();
    // zlib's interface is not const-correct; deflate only reads its input.
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(count);
    for (;;) {
        if (stream.avail_out == 0)
            AppendOutput(sink);
        const int result = deflate(&stream, flush);
        if (result == Z_STREAM_END)
            return;
        if (result != Z_OK && result != Z_BUF_ERROR)
            throw ArchiveError::Zlib(result);
        if (flush == Z_NO_FLUSH && stream.avail_in == 0 && stream.avail_out > 0)
            return;
    }
}

void RecordWriter::AppendOutput(RecordSink& sink)
{
    z_stream& stream = deflater_.Stream();
    const std::size_t ready = output_.size() - stream.avail_out;
    blockSize_ += ready;
    if (blockSize_ > package_format::kMaxCompressedSize)
        throw ArchiveError::FileTooLarge(source_->path);
    sink.Append(output_.data(), ready);
    stream.next_out = output_.data();
    stream.avail_out = static_cast<uInt>(output_.size());
}

}  // namespace zun
