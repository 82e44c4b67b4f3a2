#pragma once

#include <functional>
#include <string>

// The little of the file system that packing and unpacking need; one implementation per platform.
namespace zun::fs {

// The host's folder delimiter (the package itself always stores "\").
constexpr char kPathDelimiter = '/';
// True for kPathDelimiter and, on Windows, "\" as well.
bool IsPathDelimiter(char c);

enum class EntryKind {
    File,  // a regular file, a link to one, or a link that leads nowhere
    Folder,
    LinkToFolder,  // a symbolic link to a folder: never entered, since links can form loops
    Special,  // a pipe, socket or device (or a link to one): reading it may never end
};

struct FolderEntry {
    const char* name;
    EntryKind kind;
};

// Calls visit for every entry of the folder except "." and "..", in the order in which the
// system enumerates them, hidden entries included. Returns 0, or the system's error number when
// the folder cannot be opened (ENOENT or ENOTDIR when there is no such folder) or its enumeration
// fails part of the way (then visit has seen the entries listed before the failure).
int ForEachEntry(const std::string& folder, const std::function<void(const FolderEntry&)>& visit);

// True for an existing entry that is not a folder.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

// Creates the folder with all its missing parents; false when it does not exist afterwards.
bool ForceDirectories(const std::string& path);

}  // namespace zun::fs
