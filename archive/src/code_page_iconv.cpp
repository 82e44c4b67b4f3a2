#include <cerrno>

#include <iconv.h>

#include "zun/archive/archive_error.h"
#include "zun/archive/code_page.h"

namespace zun {

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

iconv_t OpenConversion(const std::string& to, const std::string& from)
{
    const iconv_t conversion = ::iconv_open(to.c_str(), from.c_str());
    if (conversion == kNoConversion)
        throw ArchiveError::UnknownCodePage(to == "UTF-8" ? from : to);
    return conversion;
}

std::optional<std::string> Convert(void* handle, std::string_view text)
{
    const auto conversion = static_cast<iconv_t>(handle);
    // Reset the shift state left by a conversion that failed half-way.
    ::iconv(conversion, nullptr, nullptr, nullptr, nullptr);
    // A single-byte code page needs at most one byte per UTF-8 byte; UTF-8 at most three per byte.
    std::string result(text.size() * 3 + 4, '\0');
    // iconv's interface takes char** although it never writes the input.
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* out = result.data();
    std::size_t outLeft = result.size();
    if (::iconv(conversion, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ||
        ::iconv(conversion, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    result.resize(result.size() - outLeft);
    return result;
}

}  // namespace

CodePageConverter::CodePageConverter(std::string codePage)
    : codePage_(std::move(codePage)),
      toCodePage_(OpenConversion(codePage_, "UTF-8")),
      fromCodePage_(nullptr)
{
    try {
        fromCodePage_ = OpenConversion("UTF-8", codePage_);
    } catch (...) {
        ::iconv_close(static_cast<iconv_t>(toCodePage_));
        throw;
    }
}

CodePageConverter::~CodePageConverter()
{
    ::iconv_close(static_cast<iconv_t>(toCodePage_));
    ::iconv_close(static_cast<iconv_t>(fromCodePage_));
}

std::optional<std::string> CodePageConverter::ToCodePage(std::string_view utf8) const
{
    return Convert(toCodePage_, utf8);
}

std::optional<std::string> CodePageConverter::FromCodePage(std::string_view bytes) const
{
    return Convert(fromCodePage_, bytes);
}

}  // namespace zun
