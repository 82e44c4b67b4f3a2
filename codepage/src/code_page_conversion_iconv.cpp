#include <cerrno>
#include <cstdint>
#include <utility>

#include <iconv.h>

#include "zun/codepage/code_page_conversion.h"

namespace zun::codepage {

namespace {

bool Failed(std::size_t result)
{
    return result == static_cast<std::size_t>(-1);
}

}  // namespace

std::optional<Conversion> Conversion::Open(const std::string& to, const std::string& from)
{
    const iconv_t handle = ::iconv_open(to.c_str(), from.c_str());
    if (handle == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)))
        return std::nullopt;
    return Conversion(handle);
}

void Conversion::Close()
{
    if (handle_ != nullptr)
        ::iconv_close(static_cast<iconv_t>(handle_));
    handle_ = nullptr;
}

std::optional<std::string> Conversion::Run(std::string_view text, const std::string_view* replacement) const
{
    const auto conversion = static_cast<iconv_t>(handle_);
    // Drop whatever a conversion that failed half-way left in the converter.
    ::iconv(conversion, nullptr, nullptr, nullptr, nullptr);
    std::string result;
    char buffer[1024];
    // iconv's interface takes char** although it never writes the input.
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    bool inputTaken = false;
    for (;;) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        // Once the input is taken, a call without input hands out what the converter holds back.
        const std::size_t done = inputTaken ? ::iconv(conversion, nullptr, nullptr, &out, &outLeft)
                                            : ::iconv(conversion, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        result.append(buffer, static_cast<std::size_t>(out - buffer));
        if (!Failed(done)) {
            if (inputTaken)
                return result;
            inputTaken = true;
            continue;
        }
        if (error == E2BIG)
            continue;
        // EILSEQ, or EINVAL for a character cut off at the end of the text.
        if (inputTaken || replacement == nullptr || inLeft == 0)
            return std::nullopt;
        // A letter held back before the bad byte comes first; then the byte is replaced.
        for (;;) {
            out = buffer;
            outLeft = sizeof buffer;
            const std::size_t flushed = ::iconv(conversion, nullptr, nullptr, &out, &outLeft);
            const int flushError = errno;
            result.append(buffer, static_cast<std::size_t>(out - buffer));
            if (!Failed(flushed) || flushError != E2BIG)
                break;
        }
        ::iconv(conversion, nullptr, nullptr, nullptr, nullptr);
        result.append(*replacement);
        ++in;
        --inLeft;
    }
}

}  // namespace zun::codepage
