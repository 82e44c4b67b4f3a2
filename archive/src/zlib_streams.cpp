/*
 * Sets up, resets and frees the zlib streams, throwing an ArchiveError when a setup or reset
 * fails; a constructor that throws runs no destructor, so deflateEnd and inflateEnd only see
 * streams that were set up.
 */
#include "zlib_streams.h"

#include "zun/archive/archive_error.h"

namespace zun {

namespace {

constexpr int kLevel = 6;
constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;

void Check(int result)
{
    if (result != Z_OK)
        throw ArchiveError::Zlib(result);
}

}  // namespace

Deflater::Deflater()
{
    Check(deflateInit2(&stream_, kLevel, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY));
}

Deflater::~Deflater()
{
    deflateEnd(&stream_);
}

void Deflater::Reset()
{
    Check(deflateReset(&stream_));
}

Inflater::Inflater()
{
    Check(inflateInit2(&stream_, kWindowBits));
}

Inflater::~Inflater()
{
    inflateEnd(&stream_);
}

void Inflater::Reset()
{
    Check(inflateReset(&stream_));
}

}  // namespace zun
