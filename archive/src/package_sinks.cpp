#include "package_sinks.h"

#include <cstring>

namespace zun {

void StreamRecordSink::Append(const std::uint8_t* header, std::size_t headerSize, const std::uint8_t* block,
                              std::size_t blockSize)
{
    stream_.Write(header, headerSize);
    stream_.Write(block, blockSize);
}

void RecordList::Append(const std::uint8_t* header, std::size_t headerSize, const std::uint8_t* block,
                        std::size_t blockSize)
{
    std::vector<std::uint8_t> record;
    record.reserve(headerSize + blockSize);
    record.insert(record.end(), header, header + headerSize);
    record.insert(record.end(), block, block + blockSize);
    records_.push_back(std::move(record));
}

void RecordList::WriteTo(PendingFile& file) const
{
    for (const auto& record : records_)
        file.Write(record.data(), record.size());
}

}  // namespace zun
