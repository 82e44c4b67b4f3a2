// TextDecoder on top of iconv (glibc, or GNU libiconv elsewhere).
#include "zun/localisation/text_decoder.h"

#include "zun/localisation/charsets.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace zun {

struct TextDecoder::Converter {
    iconv_t handle;
    explicit Converter(iconv_t h) : handle(h) {}
    ~Converter() { iconv_close(handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
};

namespace {

bool Opened(iconv_t handle)
{
    return handle != reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
}

}  // namespace

QByteArray IconvNameOfCodePage(int codePage)
{
    switch (codePage) {
    case kUtf8CodePage:
        return "UTF-8";
    case 10000:
        return "MACINTOSH";
    case 1361:
        return "JOHAB";
    default:
        return "CP" + QByteArray::number(codePage);
    }
}

TextDecoder::TextDecoder(int codePage) : FCodePage(codePage)
{
    const iconv_t handle = iconv_open("UTF-8", IconvNameOfCodePage(codePage).constData());
    if (Opened(handle)) {
        FConverter = std::make_unique<Converter>(handle);
    }
}

TextDecoder::~TextDecoder() = default;
TextDecoder::TextDecoder(TextDecoder&&) noexcept = default;
TextDecoder& TextDecoder::operator=(TextDecoder&&) noexcept = default;

bool TextDecoder::Usable() const
{
    return FConverter != nullptr;
}

QString TextDecoder::Decode(const QByteArray& bytes) const
{
    if (!FConverter) {
        return QString::fromLatin1(bytes);
    }
    iconv(FConverter->handle, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    // One input byte becomes at most four UTF-8 bytes in every code page used here.
    std::vector<char> output(static_cast<std::size_t>(bytes.size()) * 4 + 4);
    QByteArray input = bytes;
    char* in = input.data();
    std::size_t inLeft = static_cast<std::size_t>(input.size());
    char* out = output.data();
    std::size_t outLeft = output.size();
    QString text;
    while (inLeft > 0) {
        const std::size_t result = iconv(FConverter->handle, &in, &inLeft, &out, &outLeft);
        if (result != static_cast<std::size_t>(-1)) {
            break;
        }
        text += QString::fromUtf8(output.data(), out - output.data());
        out = output.data();
        outLeft = output.size();
        if (errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL: a byte the code page does not define, or a lead byte cut off at
        // the end of the text; it becomes one replacement character.
        text += QChar(QChar::ReplacementCharacter);
        ++in;
        --inLeft;
        iconv(FConverter->handle, nullptr, nullptr, nullptr, nullptr);
    }
    text += QString::fromUtf8(output.data(), out - output.data());
    return text;
}

}  // namespace zun
