#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "record_writer.h"
#include "zun/archive/byte_stream.h"
#include "zun/archive/pending_file.h"

namespace zun {

class TJvZlibMultiple;

// Appends records to an in-memory stream (the package PackFolderToStream returns).
class StreamRecordSink final : public RecordSink {
public:
    explicit StreamRecordSink(MemoryStream& stream) : stream_(stream) {}
    void Append(const std::uint8_t* bytes, std::size_t count) override;
    void Overwrite(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count) override;
    std::uint64_t Size() const override { return stream_.Size(); }

private:
    MemoryStream& stream_;
};

// The package file while the folder is scanned: every record goes straight into its temporary
// file, so packing needs the same memory for any size of package, and the file takes the
// package's name only once the scan has succeeded (a failing packing leaves a former package as
// it was). The package may be named only by the first image met, after documents were packed,
// so the temporary file is made with the first record where the package is then sure to go, or
// likely: beside a given name, in OutputFolder, else in the packed folder; Commit moves it.
// When it cannot be made there the scan still runs to its end, as it did when packages were
// assembled in memory: the error then names the package, and without an image to name it the
// empty-folder message comes instead.
class PackageFileSink final : public RecordSink {
public:
    // packedFolder ends with the host's delimiter.
    PackageFileSink(const TJvZlibMultiple& archiver, std::string packedFolder);

    void Append(const std::uint8_t* bytes, std::size_t count) override;
    void Overwrite(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count) override;
    std::uint64_t Size() const override { return size_; }

    // The package under its name; a package of no records is an empty file.
    void Commit(const std::string& packageName);

private:
    // The temporary file, or nothing when it could not be made (failure_ says why).
    PendingFile* File();

    const TJvZlibMultiple& archiver_;
    std::string packedFolder_;
    std::optional<PendingFile> file_;
    std::optional<std::string> failure_;
    std::uint64_t size_ = 0;
};

}  // namespace zun
