#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zun/archive/archive_error.h"
#include "zun/archive/file_system.h"
#include "zun/archive/pending_file.h"
#include "zun/archive/target_folder.h"

namespace zun {

namespace {

std::string FolderPrefixOf(const std::string& path)
{
    const auto slash = path.rfind(fs::kPathDelimiter);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A short hidden name: the target's own name may already use all 255 bytes a name can have.
std::string TemporaryName(const std::string& folderPrefix)
{
    static std::atomic<unsigned> counter{0};
    return folderPrefix + ".zun-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

}  // namespace

PendingFile::PendingFile(std::string targetPath)
    : target_(std::move(targetPath)), folder_(AT_FDCWD), leaf_(target_)
{
    Create(true);
}

PendingFile::PendingFile(fs::TargetFolder& target, const std::string& relativePath)
    : target_(target.Path() + relativePath), folder_(target.OpenFolderOf(relativePath))
{
    if (folder_ < 0)
        Fail(errno);
    const auto slash = relativePath.rfind(fs::kPathDelimiter);
    leaf_ = slash == std::string::npos ? relativePath : relativePath.substr(slash + 1);
    try {
        Create(false);
    } catch (...) {
        ::close(folder_);
        throw;
    }
}

void PendingFile::Create(bool followLink)
{
    struct stat former {};
    const bool found = ::fstatat(folder_, leaf_.c_str(), &former, followLink ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
    // A link in the file's place is an entry of the folder like any other: the rename replaces it.
    const bool replacing = found && !S_ISLNK(former.st_mode);
    if (replacing) {
        // The rename would replace a read-only file without asking; writing it in place would
        // be refused, and so is replacing it.
        if (S_ISDIR(former.st_mode))
            Fail(EISDIR);
        if (::faccessat(folder_, leaf_.c_str(), W_OK, AT_EACCESS) != 0)
            Fail(errno);
    }
    const std::string folderPrefix = FolderPrefixOf(leaf_);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = TemporaryName(folderPrefix);
        fd_ =
            ::openat(folder_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            temporary_.clear();
            Fail(errno);
        }
    }
    if (replacing) {
        // Keep the former file's permissions; failing to is not worth losing the content for.
        (void)::fchmod(fd_, former.st_mode & 07777);
    }
}

PendingFile::~PendingFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.empty())
        ::unlinkat(folder_, temporary_.c_str(), 0);
    if (folder_ >= 0)
        ::close(folder_);
}

void PendingFile::Write(const void* data, std::size_t count)
{
    const auto* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t written = ::write(fd_, bytes, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

void PendingFile::Commit()
{
    // No fsync: the rename keeps the former file until this one is complete, which is what a
    // failing pack or unpack needs; ext4 also orders a replacing rename after the data.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        Fail(errno);
    if (::renameat(folder_, temporary_.c_str(), folder_, leaf_.c_str()) != 0)
        Fail(errno);
    temporary_.clear();
}

void PendingFile::Fail(int error)
{
    throw ArchiveError::CannotCreateFile(target_, std::strerror(error));
}

}  // namespace zun
