#pragma once

#include <string>
#include <utility>

namespace zun::batch {

// Relative names on disk are taken in a given working folder, while the texts the user sees
// keep the form they were typed in. With no working folder given, the process's own is meant
// and every name is used as it is.
class WorkingFolderPaths {
public:
    explicit WorkingFolderPaths(std::string workingFolder) : workingFolder_(std::move(workingFolder)) {}

    static bool IsRelative(const std::string& path);
    // The name under which the file system finds path.
    std::string OnDisk(const std::string& path) const;
    // The name to show for a path the archiver built from a name OnDisk made; fromRelative tells
    // whether that name was relative as given.
    std::string Shown(const std::string& onDisk, bool fromRelative) const;

private:
    std::string workingFolder_;
};

}  // namespace zun::batch
