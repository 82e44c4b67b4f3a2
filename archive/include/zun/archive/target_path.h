#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "zun/archive/code_page.h"
#include "zun/archive/package_format.h"

// Where a record goes on the host. A record is written only inside the target folder: a stored
// folder or name that is absolute, begins with a delimiter, carries a drive letter, contains "/"
// or a NUL byte, or has a level that begins with "." (".", "..", hidden names such as .bashrc or
// .config) is unsafe, and its record is skipped whole.
namespace zun::target_path {

struct HostRecordPath {
    std::string folder;  // the stored folder with "/" after every level, or empty
    std::string name;
};

// Why a stored text cannot form part of a target path (see SkippedRecords).
enum class UnsafeReason {
    OutsideTarget,
    HiddenName,
    UnusableName
};

// Why a stored text (after conversion to UTF-8) may not form part of a target path, or nothing
// when it may. A text with several faults gets the first of: outside the target, unusable, hidden.
std::optional<UnsafeReason> UnsafeReasonOf(std::string_view text);
inline bool IsSafeStoredText(std::string_view text)
{
    return !UnsafeReasonOf(text);
}

// The record's folder and name as host texts, or why the record is unsafe (its folder's reason
// before its name's). Raises ArchiveError when the stored bytes are not text in the converter's
// code page.
std::variant<HostRecordPath, UnsafeReason> ForRecord(const package_format::RecordHeader& header,
                                                     const CodePageConverter& codePage);

}  // namespace zun::target_path
