// What reading a file does on every system: small reads served from a buffer, large ones straight
// into the caller's memory. The systems differ only in ReadFromFile, Seek and the opening.
#include <algorithm>
#include <cstring>
#include <memory>

#include "zun/archive/file_stream.h"

namespace zun {

namespace {

constexpr std::size_t kBufferSize = 16 * 1024;

}  // namespace

std::size_t ReadOnlyFileStream::Read(void* buffer, std::size_t count)
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = std::min(count, buffered_ - taken_);
    if (done > 0) {
        std::memcpy(bytes, buffer_.get() + taken_, done);
        taken_ += done;
    }
    if (done < count) {
        if (count - done >= kBufferSize) {
            done += ReadFromFile(bytes + done, count - done);
        } else {
            if (!buffer_)
                buffer_ = std::make_unique<char[]>(kBufferSize);
            buffered_ = ReadFromFile(buffer_.get(), kBufferSize);
            taken_ = std::min(count - done, buffered_);
            if (taken_ > 0)
                std::memcpy(bytes + done, buffer_.get(), taken_);
            done += taken_;
        }
    }
    position_ += done;
    return done;
}

}  // namespace zun
