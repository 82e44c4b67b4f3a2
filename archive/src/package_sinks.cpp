#include "package_sinks.h"

#include "zun/archive/archive_error.h"
#include "zun/archive/file_system.h"
#include "zun/archive/jv_zlib_multiple.h"

namespace zun {

namespace {

std::string FolderOf(const std::string& path)
{
    std::size_t end = path.size();
    while (end > 0 && !fs::IsPathDelimiter(path[end - 1]))
        --end;
    return path.substr(0, end);
}

}  // namespace

void StreamRecordSink::Append(const std::uint8_t* bytes, std::size_t count)
{
    stream_.Seek(stream_.Size());
    stream_.Write(bytes, count);
}

void StreamRecordSink::Overwrite(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count)
{
    stream_.Seek(offset);
    stream_.Write(bytes, count);
    stream_.Seek(stream_.Size());
}

PackageFileSink::PackageFileSink(const TJvZlibMultiple& archiver, std::string packedFolder)
    : archiver_(archiver), packedFolder_(std::move(packedFolder))
{}

PendingFile* PackageFileSink::File()
{
    if (!file_ && !failure_) {
        // A given name, or the first image's, is known by now unless a document came first.
        std::string folder = FolderOf(archiver_.ResultFileName);
        if (archiver_.ResultFileName.empty())
            folder = archiver_.OutputFolder.empty() ? packedFolder_ : archiver_.OutputFolder;
        try {
            file_.emplace(PendingFile::NamedLater{folder});
        } catch (const ArchiveError& error) {
            failure_ = error.Reason();
        }
    }
    return file_ ? &*file_ : nullptr;
}

void PackageFileSink::Append(const std::uint8_t* bytes, std::size_t count)
{
    if (PendingFile* file = File())
        file->Write(bytes, count);
    size_ += count;
}

void PackageFileSink::Overwrite(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count)
{
    if (PendingFile* file = File())
        file->WriteAt(offset, bytes, count);
}

void PackageFileSink::Commit(const std::string& packageName)
{
    PendingFile* file = File();
    if (file == nullptr)
        throw ArchiveError::CannotCreateFile(packageName, *failure_);
    file->CommitAs(packageName);
}

}  // namespace zun
