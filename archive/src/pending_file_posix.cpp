#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pending_file_name.h"
#include "random_bits.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/file_system.h"
#include "zun/archive/path_text.h"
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
    return folderPrefix + TemporaryFileName(static_cast<unsigned long>(::getpid()), RandomBits());
}

// A temporary file in another file system than its target (a folder mounted below the folder
// packed): its content is written beside the target, as any pending file, and renamed there.
void CopyToTarget(int folder, const std::string& temporary, const std::string& target)
{
    const int fd = ::openat(folder, temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw ArchiveError::CannotCreateFile(target, std::strerror(errno));
    try {
        PendingFile copy(target);
        std::vector<char> chunk(64 * 1024);
        for (;;) {
            const ssize_t got = ::read(fd, chunk.data(), chunk.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw ArchiveError::CannotCreateFile(target, std::strerror(errno));
            if (got == 0)
                break;
            copy.Write(chunk.data(), static_cast<std::size_t>(got));
        }
        copy.Commit();
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

bool ProcessIsGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the temporary files that killed runs left in a folder: regular files of this user named
// as TemporaryName names them, whose process no longer exists. A process of the same number that
// runs now keeps its files; a leftover that cannot be removed stays.
void RemoveLeftovers(int folder)
{
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (dir == nullptr) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<unsigned long> pid = TemporaryFileProcess(entry->d_name);
        if (!pid || *pid == static_cast<unsigned long>(::getpid()) || *pid > kMaxProcessId
            || !ProcessIsGone(static_cast<pid_t>(*pid)))
            continue;
        struct stat status {};
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)
            && status.st_uid == ::geteuid())
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace

PendingFile::PendingFile(std::string targetPath)
    : target_(std::move(targetPath)), folder_(AT_FDCWD), leaf_(target_)
{
    Create(true, true);
}

PendingFile::PendingFile(fs::TargetFolder& target, const std::string& relativePath, bool removeLeftovers)
    : target_(target.Path() + relativePath), folder_(target.OpenFolderOf(relativePath))
{
    if (folder_ < 0)
        Fail(errno);
    const auto slash = relativePath.rfind(fs::kPathDelimiter);
    leaf_ = slash == std::string::npos ? relativePath : relativePath.substr(slash + 1);
    try {
        Create(false, removeLeftovers);
    } catch (...) {
        ::close(folder_);
        throw;
    }
}

// Until it is named, an error names the folder.
PendingFile::PendingFile(NamedLater named)
    : target_(named.folder.empty() ? named.folder : path_text::IncludeTrailingPathDelimiter(named.folder)),
      folder_(AT_FDCWD)
{
    MakeTemporary(target_, true);
}

void PendingFile::Create(bool followLink, bool removeLeftovers)
{
    unsigned formerMode = 0;
    const bool replacing = CheckTarget(followLink, formerMode);
    MakeTemporary(FolderPrefixOf(leaf_), removeLeftovers);
    if (replacing) {
        // Keep the former file's permissions; failing to is not worth losing the content for.
        (void)::fchmod(fd_, static_cast<mode_t>(formerMode));
    }
}

bool PendingFile::CheckTarget(bool followLink, unsigned& formerMode)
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
        formerMode = former.st_mode & 07777;
    }
    return replacing;
}

void PendingFile::MakeTemporary(const std::string& folderPrefix, bool removeLeftovers)
{
    if (removeLeftovers) {
        const int folder = folder_ != AT_FDCWD
            ? folder_
            : ::open(folderPrefix.empty() ? "." : folderPrefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0)
            RemoveLeftovers(folder);
        if (folder >= 0 && folder != folder_)
            ::close(folder);
    }
    // The random name is only taken already when somebody guessed 64 random bits, or planted
    // names in the folder for years; a few more attempts cover a generator that fell back to the clock.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = TemporaryName(folderPrefix);
        fd_ =
            ::openat(folder_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            temporary_.clear();
            Fail(errno);
        }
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

void PendingFile::WriteAt(std::uint64_t offset, const void* data, std::size_t count)
{
    const auto* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t written = ::pwrite(fd_, bytes, count, static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        bytes += written;
        offset += static_cast<std::uint64_t>(written);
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
    if (::renameat(folder_, temporary_.c_str(), folder_, leaf_.c_str()) != 0) {
        if (errno != EXDEV)
            Fail(errno);
        CopyToTarget(folder_, temporary_, target_);
        ::unlinkat(folder_, temporary_.c_str(), 0);
    }
    temporary_.clear();
}

void PendingFile::CommitAs(const std::string& targetPath)
{
    // Only a file made by its path or named later is named anew, so folder_ is the working folder.
    target_ = targetPath;
    leaf_ = targetPath;
    unsigned formerMode = 0;
    if (CheckTarget(true, formerMode))
        (void)::fchmod(fd_, static_cast<mode_t>(formerMode));
    Commit();
}

void PendingFile::Fail(int error)
{
    throw ArchiveError::CannotCreateFile(target_, std::strerror(error));
}

}  // namespace zun
