#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "zlib_streams.h"

namespace zun {

// Receives what one record's block decompresses to.
class InflateSink {
public:
    // A run of decompressed bytes, in order; runs are not takes.
    virtual void Output(const std::uint8_t* data, std::size_t count) = 0;
    // One take of up to 1024 bytes is complete (its bytes already went to Output); total counts
    // every byte so far. Called once more with an unchanged total for the final empty take.
    virtual void TakeDone(std::uint64_t total) = 0;

protected:
    ~InflateSink() = default;
};

// Decompresses record blocks. One inflater serves a whole unpacking, so its state and output
// buffer are made once.
class BlockInflater {
public:
    BlockInflater();

    // Returns the number of bytes the block's zlib stream holds. Bytes of the block after the end
    // of the stream are ignored. Raises the zlib wrapper's error for a damaged stream, and
    // "zlib returned: buffer error" for a stream the block cuts short.
    std::uint64_t Inflate(const std::uint8_t* block, std::size_t size, InflateSink& sink);

private:
    Inflater inflater_;
    std::vector<std::uint8_t> output_;
};

}  // namespace zun
