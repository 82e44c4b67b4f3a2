#pragma once

#include <string>

namespace zun::fs {

// The folder a package unpacks into. The levels below it are opened one by one without following
// symbolic links, so a link that already stands inside the target cannot lead a record outside
// it. The target itself is the user's choice and may be reached through a link.
class TargetFolder {
public:
    // path: empty for the working folder, otherwise ending with the delimiter. Nothing is opened
    // or created until a record needs it.
    explicit TargetFolder(std::string path);
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;
    ~TargetFolder();

    const std::string& Path() const { return path_; }

    // Creates the target and the levels of `relativeFolder` below it that are missing; false
    // when one of them cannot be made or is something other than a folder (a file, a link).
    bool ForceDirectories(const std::string& relativeFolder);
    // Opens the existing folder that holds `relativePath` (a path below the target); the caller
    // owns the handle (a descriptor on POSIX). -1 with errno set when a level is missing, is a
    // link or is no folder.
    int OpenFolderOf(const std::string& relativePath);

private:
    int OpenLevels(const std::string& levels, bool create);
    int Root(bool create);

    std::string path_;
    int root_ = -1;
};

}  // namespace zun::fs
