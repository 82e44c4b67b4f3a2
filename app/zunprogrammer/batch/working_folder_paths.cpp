#include "working_folder_paths.h"

#include "zun/archive/file_system.h"
#include "zun/archive/path_text.h"

namespace zun::batch {

bool WorkingFolderPaths::IsRelative(const std::string& path)
{
    // An empty name is not a path in the working folder: the archiver gives it its own meaning.
    if (path.empty() || path.front() == fs::kPathDelimiter)
        return false;
#ifdef _WIN32
    // A drive's letter starts a path of its own ("C:\x", "C:/x"), as does a backslash.
    return !path_text::StartsWithDriveLetter(path) && path.front() != '\\';
#else
    return true;
#endif
}

std::string WorkingFolderPaths::OnDisk(const std::string& path) const
{
    if (workingFolder_.empty() || !IsRelative(path))
        return path;
    return workingFolder_ + fs::kPathDelimiter + path;
}

std::string WorkingFolderPaths::Shown(const std::string& onDisk, bool fromRelative) const
{
    if (workingFolder_.empty() || !fromRelative)
        return onDisk;
    const std::string prefix = workingFolder_ + fs::kPathDelimiter;
    if (onDisk.compare(0, prefix.size(), prefix) != 0)
        return onDisk;
    return onDisk.substr(prefix.size());
}

}  // namespace zun::batch
