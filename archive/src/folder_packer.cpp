#include "folder_packer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "package_sinks.h"
#include "progress_value.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/file_system.h"
#include "zun/archive/package_format.h"
#include "zun/archive/path_text.h"

namespace zun {

namespace {

using package_format::kStoredDelimiter;

bool IsTaken(const std::string& name)
{
    return path_text::HasExtension(name, path_text::kImageExtension)
        || path_text::HasExtension(name, path_text::kDocumentExtension);
}

}  // namespace

FolderPacker::FolderPacker(TJvZlibMultiple& archiver, std::string folder, bool recursive, RecordSink& package)
    : archiver_(archiver), folder_(std::move(folder)), recursive_(recursive), package_(package),
      codePage_(archiver.CodePage)
{}

void FolderPacker::ScanFolder(const std::string& relativeFolder)
{
    const std::string folder = folder_ + relativeFolder;
    const int error = fs::ForEachEntry(folder, [&](const fs::FolderEntry& entry) {
        switch (entry.kind) {
        case fs::EntryKind::Folder:
            if (recursive_)
                ScanFolder(relativeFolder + entry.name + fs::kPathDelimiter);
            break;
        case fs::EntryKind::LinkToFolder:
        case fs::EntryKind::Special:
            break;
        case fs::EntryKind::File:
            if (IsTaken(entry.name))
                TakeFile(relativeFolder, entry.name);
            break;
        }
    });
    // A source folder that does not exist packs nothing. Any other folder that cannot be listed,
    // wholly or in part, would leave its images out of a package reported as complete.
    const bool noSourceFolder = relativeFolder.empty() && (error == ENOENT || error == ENOTDIR);
    if (error != 0 && !noSourceFolder)
        throw ArchiveError::CannotReadFolder(folder, std::strerror(error));
}

void FolderPacker::TakeFile(const std::string& relativeFolder, const std::string& name)
{
    SourceFile source;
    source.path = folder_ + relativeFolder + name;
    source.storedName = StoredName(name, source.path);
    if (archiver_.StorePaths)
        source.storedFolder = StoredFolder(relativeFolder, source.path);
    source.sharing = archiver_.IgnoreExclusive ? ReadOnlyFileStream::Sharing::DenyNone
                                               : ReadOnlyFileStream::Sharing::DenyWrite;
    if (path_text::HasExtension(name, path_text::kImageExtension))
        path_text::ApplyNamingRule(archiver_.OutputFolder, archiver_.ResultFileName, folder_ + relativeFolder,
                                   name);
    writer_.AddFileRecord(source, package_, *this);
}

std::string FolderPacker::StoredFolder(const std::string& relativeFolder, const std::string& sourcePath) const
{
    // On this host "\" is an ordinary character, but in a package it separates folder levels.
    if (relativeFolder.find(kStoredDelimiter) != std::string::npos)
        throw ArchiveError::NameNotStorable(sourcePath, "a folder name contains \"\\\"");
    std::string levels = relativeFolder;
    std::replace(levels.begin(), levels.end(), fs::kPathDelimiter, kStoredDelimiter);
    std::optional<std::string> stored = codePage_.ToCodePage(levels);
    if (!stored)
        throw ArchiveError::NameNotStorable(
            sourcePath, "code page " + codePage_.CodePage() + " cannot hold the name of its folder");
    return std::move(*stored);
}

std::string FolderPacker::StoredName(const std::string& name, const std::string& sourcePath) const
{
    if (name.find(kStoredDelimiter) != std::string::npos)
        throw ArchiveError::NameNotStorable(sourcePath, "the name contains \"\\\"");
    std::optional<std::string> stored = codePage_.ToCodePage(name);
    if (!stored)
        throw ArchiveError::NameNotStorable(sourcePath,
                                            "code page " + codePage_.CodePage() + " cannot hold the name");
    return std::move(*stored);
}

void FolderPacker::BeforeCompression(const std::string& sourcePath)
{
    if (archiver_.OnCompressingFile)
        archiver_.OnCompressingFile(archiver_, sourcePath);
}

void FolderPacker::ChunkRead(std::uint64_t position, std::uint64_t size)
{
    archiver_.NotifyProgress(ProgressValue(position), ProgressValue(size));
}

void FolderPacker::AfterCompression(const std::string& sourcePath)
{
    if (archiver_.OnCompressedFile)
        archiver_.OnCompressedFile(archiver_, sourcePath);
}

void TJvZlibMultiple::PackFolderInto(const std::string& Folder, bool Recursive, RecordSink& package)
{
    // An empty folder text names the root folder, as Windows' root of the current drive.
    FolderPacker packer(*this, path_text::IncludeTrailingPathDelimiter(Folder), Recursive, package);
    packer.ScanFolder({});
}

MemoryStream TJvZlibMultiple::PackFolderToStream(const std::string& Folder, bool Recursive)
{
    MemoryStream package;
    StreamRecordSink sink(package);
    PackFolderInto(Folder, Recursive, sink);
    package.Seek(0);
    return package;
}

}  // namespace zun
