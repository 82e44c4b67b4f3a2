// What a conversion does on every system: the handle's ownership and the two ways to convert. Each
// system opens, closes and runs the conversion in a file of its own.
#include <utility>

#include "zun/codepage/code_page_conversion.h"

namespace zun::codepage {

Conversion::Conversion(Conversion&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Conversion& Conversion::operator=(Conversion&& other) noexcept
{
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Conversion::~Conversion()
{
    Close();
}

std::optional<std::string> Conversion::Convert(std::string_view text) const
{
    return Run(text, nullptr);
}

std::string Conversion::ConvertReplacing(std::string_view text, std::string_view replacement) const
{
    return *Run(text, &replacement);
}

}  // namespace zun::codepage
