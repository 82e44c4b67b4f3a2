#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zun/archive/jv_zlib_multiple.h"

namespace zun::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::string& Path() const { return path_; }
    // Path() + "/" + relative
    std::string operator/(const std::string& relative) const;

private:
    std::string path_;
};

// Runs a scope in another working folder and returns to the former one.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder);
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder();

private:
    std::string former_;
};

// Writes a file, creating its folders.
void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
// Every file and folder below root, as relative paths with "/" (folders end with "/").
std::set<std::string> TreeOf(const std::string& root);
// The entries of a folder in the order the system enumerates them.
std::vector<std::string> EnumerationOrder(const std::string& folder);
// Deterministic content that compresses like real data: text runs mixed with noise.
std::string SampleContent(std::size_t size, unsigned seed = 1);

// zlib's own one-call compression with the package's settings: the reference for blocks.
std::string ZlibCompress(const std::string& data);

// One record laid out by hand, so tests can build damaged packages.
struct RawRecord {
    std::string storedFolder;
    std::string storedName;
    std::string block;
    std::optional<std::uint32_t> uncompressedSize;  // default: what the block inflates to
    std::optional<std::uint32_t> compressedSize;  // default: block.size()
};
std::string RecordBytes(const RawRecord& record);
// The records one after another: a whole package.
std::string PackageBytes(const std::vector<RawRecord>& records);
// A well-formed record of content.
RawRecord GoodRecord(const std::string& storedFolder, const std::string& storedName,
                     const std::string& content);

struct ParsedRecord {
    std::string storedFolder;
    std::string storedName;
    std::uint32_t uncompressedSize = 0;
    std::string block;
};
// Splits a well-formed package into its records (independently of the library's reader).
std::vector<ParsedRecord> ParsePackage(const std::string& package);

// Records the archiver's events as lines such as "compressing /f/a.eep", "progress 1024/1500".
class EventLog {
public:
    void Attach(TJvZlibMultiple& archiver);
    std::vector<std::string> lines;
    // WriteFile answer per target path; unlisted paths keep true.
    std::set<std::string> withheld;
};

std::string ToString(const std::vector<std::uint8_t>& bytes);

// The progress reports one file of `size` bytes gives, packed or unpacked: one per 1024-byte
// take and one for the final empty take, as "progress <position>/<size>".
struct ProgressCase {
    std::size_t size;
    std::vector<std::string> progress;
};
std::vector<ProgressCase> ProgressCases();
// The same reports for any size, for files too large to list by hand.
std::vector<std::string> ProgressReports(std::size_t size);

void PrintTo(const ProgressCase& value, std::ostream* out);

// Names the cases of a parameter table by their label field.
struct LabelOf {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& param) const
    {
        return param.param.label;
    }
};

}  // namespace zun::test
