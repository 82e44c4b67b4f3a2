#include "zun/archive/jv_zlib_multiple.h"

#include <iostream>

#include "package_sinks.h"
#include "zun/archive/file_stream.h"
#include "zun/archive/file_system.h"
#include "zun/archive/path_text.h"
#include "zun/archive/pending_file.h"

namespace zun {

TJvZlibMultiple::TJvZlibMultiple()
    : ShowErrorMessage([](const std::string& Text) { std::cerr << Text << '\n'; })
{}

void TJvZlibMultiple::NotifyProgress(std::int32_t Position, std::int32_t Total)
{
    if (OnProgress)
        OnProgress(*this, Position, Total);
}

void TJvZlibMultiple::PackFolderToFile(const std::string& Folder, bool Recursive, const std::string& FileName)
{
    std::string name = FileName;
    if (fs::FileExists(name))
        name = path_text::ChangeFileExt(name, path_text::kPackageExtension);
    // The former package is not deleted here: the finished package replaces it in one rename.
    ResultFileName = name;
    // The records are written as they are made, into a temporary file that takes the package's
    // name only after the scan has succeeded; a failure removes it.
    PackageFileSink package(*this, path_text::IncludeTrailingPathDelimiter(Folder));
    PackFolderInto(Folder, Recursive, package);
    if (ResultFileName.empty()) {
        if (ShowErrorMessage)
            ShowErrorMessage(std::string(kNothingToPackMessage));
        return;
    }
    // ResultFileName is the name written: it differs from a given name only when an image gave
    // the given name the package extension, and the caller shows ResultFileName.
    package.Commit(ResultFileName);
}

void TJvZlibMultiple::UnpackFile(const std::string& FileName, const std::string& Folder, bool Overwrite,
                                 bool UseStoredPaths)
{
    {
        ReadOnlyFileStream package(FileName, ReadOnlyFileStream::Sharing::DenyWrite);
        UnpackStream(package, Folder, Overwrite, UseStoredPaths);
    }
    if (OnCompletedAction)
        OnCompletedAction(*this);
}

}  // namespace zun
