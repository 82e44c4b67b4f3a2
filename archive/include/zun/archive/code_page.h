#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "zun/codepage/code_page_conversion.h"

namespace zun {

// Converts names between the host's UTF-8 and the single-byte code page a package stores
// (Windows' ANSI code page; 1250 for the program's Polish home).
class CodePageConverter {
public:
    // Raises ArchiveError for a code page the system does not know.
    explicit CodePageConverter(std::string codePage);
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    // Empty when the text is not valid UTF-8 or holds a character the code page lacks.
    std::optional<std::string> ToCodePage(std::string_view utf8) const;
    // Empty when the bytes are not text in the code page.
    std::optional<std::string> FromCodePage(std::string_view bytes) const;

    const std::string& CodePage() const { return codePage_; }

private:
    std::string codePage_;
    codepage::Conversion toCodePage_;
    codepage::Conversion fromCodePage_;
};

}  // namespace zun
