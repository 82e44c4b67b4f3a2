#include "zun/archive/code_page.h"

#include "zun/archive/archive_error.h"

namespace zun {

namespace {

codepage::Conversion OpenConversion(const std::string& to, const std::string& from)
{
    std::optional<codepage::Conversion> conversion = codepage::Conversion::Open(to, from);
    if (!conversion)
        throw ArchiveError::UnknownCodePage(to == "UTF-8" ? from : to);
    return std::move(*conversion);
}

}  // namespace

CodePageConverter::CodePageConverter(std::string codePage)
    : codePage_(std::move(codePage)), toCodePage_(OpenConversion(codePage_, "UTF-8")),
      fromCodePage_(OpenConversion("UTF-8", codePage_))
{}

std::optional<std::string> CodePageConverter::ToCodePage(std::string_view utf8) const
{
    return toCodePage_.Convert(utf8);
}

std::optional<std::string> CodePageConverter::FromCodePage(std::string_view bytes) const
{
    return fromCodePage_.Convert(bytes);
}

}  // namespace zun
