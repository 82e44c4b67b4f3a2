#include <cerrno>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

#include "zun/archive/file_system.h"

namespace zun::fs {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

EntryKind KindOfMode(mode_t mode, bool throughLink)
{
    if (S_ISDIR(mode))
        return throughLink ? EntryKind::LinkToFolder : EntryKind::Folder;
    return S_ISREG(mode) ? EntryKind::File : EntryKind::Special;
}

EntryKind KindOf(const std::string& folder, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_REG:
        return EntryKind::File;
    case DT_LNK:
    case DT_UNKNOWN:
        break;
    default:
        return EntryKind::Special;
    }
    const std::string path = folder + entry.d_name;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return EntryKind::File;  // gone since it was listed: opening it reports why
    if (!S_ISLNK(status.st_mode))
        return KindOfMode(status.st_mode, false);
    // A link that leads nowhere stays a file, so packing names it in the open error.
    if (::stat(path.c_str(), &status) != 0)
        return EntryKind::File;
    return KindOfMode(status.st_mode, true);
}

bool IsDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

bool IsPathDelimiter(char c)
{
    return c == kPathDelimiter;
}

int ForEachEntry(const std::string& folder, const std::function<void(const FolderEntry&)>& visit)
{
    const std::string prefix =
        folder.empty() || folder.back() == kPathDelimiter ? folder : folder + kPathDelimiter;
    const DirHandle dir(::opendir(prefix.empty() ? "." : prefix.c_str()));
    if (!dir)
        return errno;
    // readdir's order is the file system's own; it is kept because records follow it. Its end
    // and its failure both give null; only a failure sets errno.
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr)
            return errno;
        if (IsDot(entry->d_name))
            continue;
        visit(FolderEntry{entry->d_name, KindOf(prefix, *entry)});
    }
}

bool FileExists(const std::string& path)
{
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool FolderExists(const std::string& path)
{
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool ForceDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    // Records mostly go into folders that exist already; one look answers for all levels.
    if (FolderExists(path))
        return true;
    // Walk the levels from the top; a level that exists already is fine, any other failure shows
    // in the final test (and the file created inside reports the system's reason).
    for (std::size_t end = path.find(kPathDelimiter, 1);; end = path.find(kPathDelimiter, end + 1)) {
        const std::string level = path.substr(0, end);
        if (!level.empty() && ::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (end == std::string::npos)
            break;
    }
    return FolderExists(path);
}

}  // namespace zun::fs
