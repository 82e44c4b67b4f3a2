#pragma once

#include <QString>

#include <cstdint>

namespace zun {

// What tells one version of a file on disk from another without reading it: its name, size
// and modification time (to the file system's own resolution). A file that is missing, or is
// no regular file, has a stamp of its own.
struct FileStamp {
    QString path;
    bool exists = false;
    std::uintmax_t size = 0;
    std::int64_t modified = 0;  // file-system clock ticks

    bool operator==(const FileStamp& other) const
    {
        return exists == other.exists && size == other.size && modified == other.modified
            && path == other.path;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

FileStamp StampOf(const QString& path);

}  // namespace zun
