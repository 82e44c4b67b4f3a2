#pragma once

#include <string>

#include "record_writer.h"
#include "zun/archive/code_page.h"
#include "zun/archive/jv_zlib_multiple.h"

namespace zun {

// One packing of a folder: the scan, the naming rule and the records, reporting through the
// archiver's events.
class FolderPacker final : private RecordWriteEvents {
public:
    // folder must end with the host's delimiter.
    FolderPacker(TJvZlibMultiple& archiver, std::string folder, bool recursive, RecordSink& package);

    // ScanFolder: packs the taken files of folder + relativeFolder in the system's enumeration
    // order, depth first. relativeFolder is empty or ends with the delimiter.
    void ScanFolder(const std::string& relativeFolder);

private:
    void TakeFile(const std::string& relativeFolder, const std::string& name);
    std::string StoredFolder(const std::string& relativeFolder, const std::string& sourcePath) const;
    std::string StoredName(const std::string& name, const std::string& sourcePath) const;

    void BeforeCompression(const std::string& sourcePath) override;
    void ChunkRead(std::uint64_t position, std::uint64_t size) override;
    void AfterCompression(const std::string& sourcePath) override;

    TJvZlibMultiple& archiver_;
    std::string folder_;
    bool recursive_;
    RecordSink& package_;
    CodePageConverter codePage_;
    RecordWriter writer_;
};

}  // namespace zun
