#pragma once

#include <set>
#include <string>
#include <vector>

#include "block_inflater.h"
#include "zun/archive/code_page.h"
#include "zun/archive/jv_zlib_multiple.h"
#include "zun/archive/package_format.h"
#include "zun/archive/target_folder.h"
#include "zun/archive/target_path.h"

namespace zun {

// One unpacking of a package: the record walk, the target paths, the output files and the
// archiver's events.
class PackageUnpacker {
public:
    // folder is empty or ends with the host's delimiter.
    PackageUnpacker(TJvZlibMultiple& archiver, std::string folder, bool overwrite, bool useStoredPaths);

    void Run(ByteStream& package);

private:
    void Count(target_path::UnsafeReason reason);
    // relativePath: where the record goes below the target folder.
    void UnpackRecord(const std::string& relativePath, const package_format::RecordHeader& header);

    TJvZlibMultiple& archiver_;
    std::string folder_;
    fs::TargetFolder target_;
    bool overwrite_;
    bool useStoredPaths_;
    CodePageConverter codePage_;
    BlockInflater inflater_;
    std::vector<std::uint8_t> block_;
    std::string lastFolder_;
    std::set<std::string> clearedFolders_;  // below the target, cleared of killed runs' leftovers
};

}  // namespace zun
