/*
 * Turns the folder and name stored in a package record into host paths, or gives the reason why
 * the record must not be unpacked. Both texts are converted from the code page first and judged in
 * that form, and only then are their delimiters replaced by the host's. Text that cannot be
 * converted throws instead of giving a reason.
 */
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

std::optional<UnsafeReason> UnsafeReasonOf(std::string_view text)
{
    // "/" is no delimiter of a package, but it is one of this host: a level it makes counts too.
    constexpr std::string_view kDelimiters = "\\/";
    if (!text.empty() && kDelimiters.find(text.front()) != std::string_view::npos)
        return UnsafeReason::OutsideTarget;
    if (path_text::StartsWithDriveLetter(text))
        return UnsafeReason::OutsideTarget;
    // Only remembered, since a later ".." weighs more: ".a\..\b" is OutsideTarget, not HiddenName.
    bool hidden = false;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find_first_of(kDelimiters, start), text.size());
        const std::string_view level = text.substr(start, end - start);
        if (level == "..")
            return UnsafeReason::OutsideTarget;
        hidden = hidden || IsDotLevel(level);
        start = end + 1;
    }
    // Tested after the walk, so "a/../b" is OutsideTarget while "a/b" and ".a/b" are UnusableName.
    if (text.find('/') != std::string_view::npos || text.find('\0') != std::string_view::npos)
        return UnsafeReason::UnusableName;
    if (hidden)
        return UnsafeReason::HiddenName;
    return std::nullopt;
}

std::variant<HostRecordPath, UnsafeReason> ForRecord(const package_format::RecordHeader& header,
                                                     const CodePageConverter& codePage)
{
    HostRecordPath path{ToHost(header.storedFolder, codePage), ToHost(header.storedName, codePage)};
    if (const std::optional<UnsafeReason> reason = UnsafeReasonOf(path.folder))
        return *reason;
    if (const std::optional<UnsafeReason> reason = UnsafeReasonOf(path.name))
        return *reason;
    // Must follow the checks: where the host's delimiter is "/", replacing earlier would make
    // every stored "a\b" an UnusableName.
    std::replace(path.folder.begin(), path.folder.end(), kStoredDelimiter, fs::kPathDelimiter);
    std::replace(path.name.begin(), path.name.end(), kStoredDelimiter, fs::kPathDelimiter);
    // The closing delimiter lets the name be appended directly. An empty folder stays empty, as a
    // lone delimiter would make the path absolute.
    if (!path.folder.empty() && path.folder.back() != fs::kPathDelimiter)
        path.folder += fs::kPathDelimiter;
    return path;
}

}  // namespace zun::target_path
