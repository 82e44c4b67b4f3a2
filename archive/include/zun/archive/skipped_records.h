#pragma once

#include <cstdint>
#include <string>

namespace zun {

// The records an unpacking passed over because their folder or name could not be used safely,
// counted by reason. Such a record creates no folder, no file and raises no event.
struct SkippedRecords {
    // Absolute, with a drive letter, beginning with a delimiter, or with a ".." level.
    std::uint32_t outsideTarget = 0;
    // A folder level or name beginning with "." (.bashrc, .config\autostart\, ".").
    std::uint32_t hiddenName = 0;
    // Holding "/" or a NUL byte, which no stored name may.
    std::uint32_t unusableName = 0;

    std::uint32_t Total() const { return outsideTarget + hiddenName + unusableName; }
};

// "7 records skipped: 5 outside the target folder, 2 hidden names"; reasons without records are
// left out. Empty when nothing was skipped.
std::string SkippedRecordsText(const SkippedRecords& skipped);

}  // namespace zun
