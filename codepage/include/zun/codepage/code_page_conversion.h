#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zun::codepage {

// One direction of conversion between two encodings, named as iconv knows them ("UTF-8",
// "CP1250", ...). Every conversion starts from the converter's initial state and is flushed at
// its end: the converters of code pages with combining marks (1255, 1258) hold a letter back
// until they know that no mark follows, so an unflushed conversion loses the last letter.
class Conversion {
public:
    // Nothing when the system cannot convert between the two encodings.
    static std::optional<Conversion> Open(const std::string& to, const std::string& from);
    Conversion(Conversion&& other) noexcept;
    Conversion& operator=(Conversion&& other) noexcept;
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;
    ~Conversion();

    // The whole text converted, or nothing when any of it cannot be: a byte that is no character
    // of the source, a character the target lacks, a character cut off at the end.
    std::optional<std::string> Convert(std::string_view text) const;
    // Each byte that cannot be converted becomes `replacement` (given in the target encoding);
    // everything else is converted.
    std::string ConvertReplacing(std::string_view text, std::string_view replacement) const;

private:
    explicit Conversion(void* handle) : handle_(handle) {}
    // With no replacement, the first byte that cannot be converted fails the whole text.
    std::optional<std::string> Run(std::string_view text, const std::string_view* replacement) const;
    void Close();

    void* handle_;  // the platform's converter; null once moved from
};

}  // namespace zun::codepage
