#include "zun/archive/target_path.h"

#include <algorithm>

#include "zun/archive/archive_error.h"
#include "zun/archive/file_system.h"
#include "zun/archive/path_text.h"

namespace zun::target_path {

namespace {

using package_format::kStoredDelimiter;

// ".", "..", and every hidden name: a package unpacked in a home folder must not plant start-up
// files such as .bashrc or .config/autostart/x.desktop. Packages carry images and documents.
bool IsDotLevel(std::string_view level)
{
    return !level.empty() && level.front() == '.';
}

std::string ToHost(const std::string& stored, const CodePageConverter& codePage)
{
    std::optional<std::string> text = codePage.FromCodePage(stored);
    if (!text)
        throw ArchiveError::NameNotReadable(stored, codePage.CodePage());
    return std::move(*text);
}

}  // namespace

bool IsSafeStoredText(std::string_view text)
{
    if (text.find('/') != std::string_view::npos || text.find('\0') != std::string_view::npos)
        return false;
    if (!text.empty() && text.front() == kStoredDelimiter)
        return false;
    if (path_text::StartsWithDriveLetter(text))
        return false;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(kStoredDelimiter, start), text.size());
        if (IsDotLevel(text.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<HostRecordPath> ForRecord(const package_format::RecordHeader& header,
                                        const CodePageConverter& codePage)
{
    HostRecordPath path{ToHost(header.storedFolder, codePage), ToHost(header.storedName, codePage)};
    if (!IsSafeStoredText(path.folder) || !IsSafeStoredText(path.name))
        return std::nullopt;
    std::replace(path.folder.begin(), path.folder.end(), kStoredDelimiter, fs::kPathDelimiter);
    std::replace(path.name.begin(), path.name.end(), kStoredDelimiter, fs::kPathDelimiter);
    if (!path.folder.empty() && path.folder.back() != fs::kPathDelimiter)
        path.folder += fs::kPathDelimiter;
    return path;
}

}  // namespace zun::target_path
