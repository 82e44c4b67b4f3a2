/*
 * Opens and creates folders below one target folder, going down level by level, each opened
 * relative to the descriptor of the one above, so that no link is followed below the target. The
 * target's own descriptor is opened at first use and kept until the destructor. Failures come back
 * as -1 or false with the reason in errno.
 */
#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zun/archive/file_system.h"
#include "zun/archive/target_folder.h"

namespace zun::fs {

namespace {

// Closes a descriptor without losing the errno of the failure that made it useless.
void CloseKeepingErrno(int fd)
{
    const int error = errno;
    ::close(fd);
    errno = error;
}

}  // namespace

TargetFolder::TargetFolder(std::string path) : path_(std::move(path)) {}

TargetFolder::~TargetFolder()
{
    if (root_ >= 0)
        ::close(root_);
}

int TargetFolder::Root(bool create)
{
    if (root_ >= 0)
        return root_;
    const char* path = path_.empty() ? "." : path_.c_str();
    // No O_NOFOLLOW here: the target itself may be a link, only the levels below it may not.
    root_ = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root_ < 0 && errno == ENOENT && create && fs::ForceDirectories(path_))
        root_ = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return root_;
}

int TargetFolder::OpenLevels(const std::string& levels, bool create)
{
    const int root = Root(create);
    if (root < 0)
        return -1;
    // The walk closes each descriptor it leaves, so it starts from a duplicate and root_ stays
    // open. With no levels the duplicate itself is the result, which the caller must close.
    int current = ::fcntl(root, F_DUPFD_CLOEXEC, 0);
    for (std::size_t start = 0; current >= 0 && start < levels.size();) {
        const std::size_t end = std::min(levels.find(kPathDelimiter, start), levels.size());
        const std::string level = levels.substr(start, end - start);
        start = end + 1;
        if (level.empty())
            continue;
        // With O_NOFOLLOW a link is refused wherever it points (as "not a directory").
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int next = ::openat(current, level.c_str(), flags);
        // EEXIST means the level appeared after the first openat; the second one still refuses it
        // when it is a link or a file.
        if (next < 0 && errno == ENOENT && create
            && (::mkdirat(current, level.c_str(), 0777) == 0 || errno == EEXIST))
            next = ::openat(current, level.c_str(), flags);
        CloseKeepingErrno(current);
        current = next;
    }
    return current;
}

bool TargetFolder::ForceDirectories(const std::string& relativeFolder)
{
    const int folder = OpenLevels(relativeFolder, true);
    if (folder < 0)
        return false;
    ::close(folder);
    return true;
}

int TargetFolder::OpenFolderOf(const std::string& relativePath)
{
    const std::size_t slash = relativePath.rfind(kPathDelimiter);
    // "a/b/c.txt" opens "a/b"; a path without a delimiter opens the target itself.
    return OpenLevels(slash == std::string::npos ? std::string() : relativePath.substr(0, slash), false);
}

}  // namespace zun::fs
