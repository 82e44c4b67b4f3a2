#include "file_stamp.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace zun {

FileStamp StampOf(const QString& path)
{
    FileStamp stamp;
    stamp.path = path;
    if (path.isEmpty()) {
        return stamp;
    }
    // std::filesystem keeps the modification time at the file system's full resolution,
    // where Qt rounds it to milliseconds.
    const std::filesystem::path native = QFileInfo(path).filesystemFilePath();
    std::error_code error;
    // The size of anything but a regular file is an error, so a folder counts as missing.
    const std::uintmax_t size = std::filesystem::file_size(native, error);
    if (error) {
        return stamp;
    }
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(native, error);
    if (error) {
        return stamp;
    }
    stamp.exists = true;
    stamp.size = size;
    stamp.modified = static_cast<std::int64_t>(modified.time_since_epoch().count());
    return stamp;
}

}  // namespace zun
