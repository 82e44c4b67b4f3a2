#pragma once

#include <zlib.h>

namespace zun {

// One zlib compressor with the package's settings: level 6, deflate, window bits 15 (so the
// zlib header and Adler-32 are present), memory level 8, default strategy. Reset between files
// keeps its 256 KiB of state instead of allocating it again for every record.
class Deflater {
public:
    Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    ~Deflater();

    void Reset();
    z_stream& Stream() { return stream_; }

private:
    z_stream stream_{};
};

// One zlib decompressor for complete zlib streams (window bits 15, header required).
class Inflater {
public:
    Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater();

    void Reset();
    z_stream& Stream() { return stream_; }

private:
    z_stream stream_{};
};

}  // namespace zun
