#include "block_inflater.h"

#include "zun/archive/archive_error.h"
#include "zun/archive/package_format.h"

namespace zun {

namespace {

using package_format::kChunkSize;

// Large runs let zlib use its fast path and keep its window copies rare; a whole number of
// takes, so a full buffer always ends on a take boundary.
constexpr std::size_t kOutputSize = 256 * kChunkSize;

}  // namespace

BlockInflater::BlockInflater() : output_(kOutputSize) {}

std::uint64_t BlockInflater::Inflate(const std::uint8_t* block, std::size_t size, InflateSink& sink)
{
    inflater_.Reset();
    z_stream& stream = inflater_.Stream();
    // zlib's interface is not const-correct; inflate only reads its input.
    stream.next_in = const_cast<Bytef*>(block);
    stream.avail_in = static_cast<uInt>(size);
    std::uint64_t total = 0;
    std::uint64_t reported = 0;
    for (;;) {
        stream.next_out = output_.data();
        stream.avail_out = static_cast<uInt>(output_.size());
        const int result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = output_.size() - stream.avail_out;
        if (produced > 0)
            sink.Output(output_.data(), produced);
        total += produced;
        // A take that the failure interrupted is never reported, as a 1024-byte read would not be.
        for (; reported + kChunkSize <= total; reported += kChunkSize)
            sink.TakeDone(reported + kChunkSize);
        if (result == Z_STREAM_END)
            break;
        if (result == Z_NEED_DICT)
            throw ArchiveError::Zlib(Z_DATA_ERROR);  // no record may depend on a dictionary
        if (result != Z_OK && result != Z_BUF_ERROR)
            throw ArchiveError::Zlib(result);
        if (stream.avail_out > 0)  // the whole block is taken and the stream has not ended
            throw ArchiveError::Zlib(Z_BUF_ERROR);
    }
    if (reported < total)
        sink.TakeDone(total);
    sink.TakeDone(total);  // the final empty take
    return total;
}

}  // namespace zun
