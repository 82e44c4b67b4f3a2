#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The .eez package: records one after another, nothing before, between or after them.
//   PathLength       1 byte   length of RelativeFolder
//   RelativeFolder   P bytes  code-page text, every level followed by "\"
//   NameLength       1 byte   length of StoredName
//   StoredName       N bytes  code-page text
//   UncompressedSize 4 bytes  little-endian; only a progress total for the reader
//   CompressedSize   4 bytes  little-endian; fixes the record's extent
//   CompressedBlock  C bytes  one complete zlib stream (RFC 1950)
namespace zun::package_format {

constexpr char kStoredDelimiter = '\\';
constexpr std::size_t kMaxTextLength = 255;
// Files are read, compressed and decompressed in takes of this size; it sets the rate of
// progress reports, one per take plus one for the final empty take.
constexpr std::size_t kChunkSize = 1024;
// A block length at or above 2^31 cannot have come from a writer, whose length field is signed.
constexpr std::uint32_t kMaxCompressedSize = 0x7FFFFFFFu;

struct RecordHeader {
    std::string storedFolder;  // code-page bytes as stored
    std::string storedName;  // code-page bytes as stored
    std::uint32_t uncompressedSize = 0;
    std::uint32_t compressedSize = 0;
};

}  // namespace zun::package_format
