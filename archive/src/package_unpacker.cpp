#include "package_unpacker.h"

#include <optional>
#include <variant>

#include "progress_value.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/file_system.h"
#include "zun/archive/package_reader.h"
#include "zun/archive/path_text.h"
#include "zun/archive/pending_file.h"
#include "zun/archive/target_path.h"

namespace zun {

namespace {

// Takes a record's decompressed bytes: into its output file when there is one, and into the
// progress reports, which only a written file gets.
class RecordOutput final : public InflateSink {
public:
    RecordOutput(TJvZlibMultiple& archiver, PendingFile* file, std::uint32_t uncompressedSize)
        : archiver_(archiver), file_(file), total_(ProgressValue(uncompressedSize))
    {}

    void Output(const std::uint8_t* data, std::size_t count) override
    {
        if (file_ != nullptr)
            file_->Write(data, count);
    }

    void TakeDone(std::uint64_t total) override
    {
        if (file_ != nullptr)
            archiver_.NotifyProgress(ProgressValue(total), total_);
    }

private:
    TJvZlibMultiple& archiver_;
    PendingFile* file_;
    std::int32_t total_;
};

}  // namespace

PackageUnpacker::PackageUnpacker(TJvZlibMultiple& archiver, std::string folder, bool overwrite,
                                 bool useStoredPaths)
    : archiver_(archiver), folder_(std::move(folder)), target_(folder_), overwrite_(overwrite),
      useStoredPaths_(useStoredPaths), codePage_(archiver.CodePage)
{}

void PackageUnpacker::Run(ByteStream& package)
{
    PackageReader reader(package);
    package_format::RecordHeader header;
    archiver_.Skipped = {};
    while (reader.NextHeader(header)) {
        const auto place = target_path::ForRecord(header, codePage_);
        if (const auto* reason = std::get_if<target_path::UnsafeReason>(&place)) {
            Count(*reason);
            reader.SkipBlock();  // unsafe: no folder, no file, no event
            continue;
        }
        const auto* path = std::get_if<target_path::HostRecordPath>(&place);
        reader.ReadBlock(block_);
        const std::string folder = folder_ + path->folder;
        if (folder.empty())
            throw ArchiveError::UnableToCreateDirectory();
        // Records of one folder usually follow each other; the folder is made once for them. A
        // folder that cannot be made is reported when the file inside it cannot be created.
        if (folder != lastFolder_ && target_.ForceDirectories(path->folder))
            lastFolder_ = folder;
        UnpackRecord((useStoredPaths_ ? path->folder : std::string()) + path->name, header);
    }
}

void PackageUnpacker::Count(target_path::UnsafeReason reason)
{
    switch (reason) {
    case target_path::UnsafeReason::OutsideTarget:
        ++archiver_.Skipped.outsideTarget;
        break;
    case target_path::UnsafeReason::HiddenName:
        ++archiver_.Skipped.hiddenName;
        break;
    case target_path::UnsafeReason::UnusableName:
        ++archiver_.Skipped.unusableName;
        break;
    }
}

void PackageUnpacker::UnpackRecord(const std::string& relativePath,
                                   const package_format::RecordHeader& header)
{
    const std::string targetPath = folder_ + relativePath;
    if (path_text::HasExtension(targetPath, path_text::kImageExtension))
        archiver_.ResultFileName = targetPath;
    if (!overwrite_ && fs::FileExists(targetPath))
        return;
    bool WriteFile = true;
    if (archiver_.OnDecompressingFile)
        archiver_.OnDecompressingFile(archiver_, targetPath, WriteFile);
    // The content goes to a temporary file that takes the target's name only once the record's
    // stream has ended correctly; a failing record leaves a former file of that name as it was.
    // The first file of each folder also clears the folder of what killed unpackings left there.
    std::optional<PendingFile> file;
    if (WriteFile) {
        const auto slash = relativePath.rfind(fs::kPathDelimiter);
        const std::string folder = slash == std::string::npos ? std::string() : relativePath.substr(0, slash);
        file.emplace(target_, relativePath, clearedFolders_.insert(folder).second);
    }
    RecordOutput output(archiver_, file ? &*file : nullptr, header.uncompressedSize);
    const std::uint64_t total = inflater_.Inflate(block_.data(), block_.size(), output);
    if (archiver_.OnDecompressedFile)
        archiver_.OnDecompressedFile(archiver_, targetPath, static_cast<std::uint32_t>(total));
    if (file)
        file->Commit();
}

void TJvZlibMultiple::UnpackStream(ByteStream& Stream, const std::string& Folder, bool Overwrite,
                                   bool UseStoredPaths)
{
    PackageUnpacker unpacker(*this, Folder.empty() ? Folder : path_text::IncludeTrailingPathDelimiter(Folder),
                             Overwrite, UseStoredPaths);
    unpacker.Run(Stream);
}

}  // namespace zun
