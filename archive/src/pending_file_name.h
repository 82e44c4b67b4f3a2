#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zun {

// How a pending file's temporary file is named: ".zun-PID-R.tmp", PID the writing process's number
// in decimal, R 64 random bits in 16 lowercase hexadecimal digits. The number tells which
// temporary files a killed process left; the random bits that nobody can plant links or files at
// the names a save will use. (Former versions counted in decimal in place of R.)
inline constexpr std::string_view kTemporaryPrefix = ".zun-";
inline constexpr std::string_view kTemporarySuffix = ".tmp";
// No system numbers processes beyond this; a larger number is no process's.
inline constexpr unsigned long kMaxProcessId = 0x7FFFFFFF;

inline std::string TemporaryFileName(unsigned long pid, std::uint64_t randomBits)
{
    constexpr const char* kHex = "0123456789abcdef";
    std::string random(16, '0');
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = kHex[(randomBits >> (60 - 4 * i)) & 0x0F];
    return std::string(kTemporaryPrefix) + std::to_string(pid) + "-" + random + std::string(kTemporarySuffix);
}

// The process number in a temporary file's name, or nothing for any other name.
inline std::optional<unsigned long> TemporaryFileProcess(std::string_view name)
{
    if (name.size() < kTemporaryPrefix.size() + kTemporarySuffix.size()
        || name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix
        || name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix)
        return std::nullopt;
    const std::string_view middle =
        name.substr(kTemporaryPrefix.size(), name.size() - kTemporaryPrefix.size() - kTemporarySuffix.size());
    const auto dash = middle.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 10 || dash + 1 == middle.size())
        return std::nullopt;
    unsigned long pid = 0;
    for (std::size_t i = 0; i < middle.size(); ++i) {
        if (i == dash)
            continue;
        const bool digit = middle[i] >= '0' && middle[i] <= '9';
        if (!digit && (i < dash || middle[i] < 'a' || middle[i] > 'f'))
            return std::nullopt;
        if (i < dash)
            pid = pid * 10 + static_cast<unsigned long>(middle[i] - '0');
    }
    return pid;
}

}  // namespace zun
