#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zun {

namespace fs {
class TargetFolder;
}

// A file that is written under a temporary name beside its target and renamed over the target
// only when it is complete. Until Commit the target keeps its former content, and a pending
// file that is dropped without Commit removes its temporary file, so a failure never leaves a
// half-written file behind.
//
// A temporary file is named ".zun-PID-R.tmp" after the process writing it, R random. A process
// killed while writing leaves it behind; the next pending file made in that folder removes the
// temporary files of processes that no longer exist (own ones only, and never a link).
class PendingFile {
public:
    // Raises "Cannot create file "<target>". <reason>" when the target cannot be written (a
    // folder of that name, a read-only file, a missing folder). Removes leftovers beside it.
    explicit PendingFile(std::string targetPath);
    // A file below an unpacking's target folder: the levels of relativePath are opened without
    // following links, and a link standing in the file's own place is replaced, never followed.
    // With removeLeftovers, the leftovers of killed runs in the file's folder are removed first.
    PendingFile(fs::TargetFolder& target, const std::string& relativePath, bool removeLeftovers);
    // A file whose name is known only once it is complete (CommitAs): its temporary file is made in
    // folder (empty: the working folder), which is cleared of leftovers first.
    struct NamedLater {
        std::string folder;
    };
    explicit PendingFile(NamedLater named);
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    void Write(const void* data, std::size_t count);
    // Overwrites bytes written before, offset counted from the file's first byte; later writes
    // still go to the end.
    void WriteAt(std::uint64_t offset, const void* data, std::size_t count);
    // Makes the written content the target's; raises "Cannot create file" on failure.
    void Commit();
    // Makes the written content the file targetPath, refused as the constructor refuses a target
    // (a folder, a file the user may not write) and keeping a former file's permissions. The
    // target may lie in another folder than the temporary file, on another file system too.
    void CommitAs(const std::string& targetPath);

    const std::string& TargetPath() const { return target_; }

private:
    void Create(bool followLink, bool removeLeftovers);
    // Refuses a target that is a folder or a file the user may not write; returns whether a former
    // file (not a link) stands at the target, and its permissions.
    bool CheckTarget(bool followLink, unsigned& formerMode);
    void MakeTemporary(const std::string& folderPrefix, bool removeLeftovers);
    [[noreturn]] void Fail(int error);

    std::string target_;
    int folder_;  // the folder that holds the file: a descriptor, or the working folder's
    std::string leaf_;  // the target as seen from folder_
    std::string temporary_;
    int fd_ = -1;
};

}  // namespace zun
