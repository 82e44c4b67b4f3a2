#pragma once

#include <cstdint>
#include <vector>

#include "zun/archive/byte_stream.h"
#include "zun/archive/package_format.h"

namespace zun {

// Walks the records of a package, from the stream's position to its end. Damage in a record's
// framing raises "Stream read error": a package that ends inside a record's fields or block, a
// block length of 0 or of 2^31 or more, or one longer than what is left of the package (checked
// before anything of that size is allocated).
class PackageReader {
public:
    explicit PackageReader(ByteStream& package) : package_(package) {}

    // Reads the next record's fields; false when the package ends at a record boundary.
    bool NextHeader(package_format::RecordHeader& header);
    // Copies the block of the record just read into block, which is reused between records.
    void ReadBlock(std::vector<std::uint8_t>& block);
    void SkipBlock();

private:
    ByteStream& package_;
    std::uint32_t pendingBlock_ = 0;
};

}  // namespace zun
