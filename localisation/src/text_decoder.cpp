#include "zun/localisation/text_decoder.h"

#include "zun/localisation/charsets.h"

namespace zun {

namespace {

// U+FFFD in UTF-8.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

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

TextDecoder::TextDecoder(int codePage)
    : codePage_(codePage),
      conversion_(codepage::Conversion::Open("UTF-8", IconvNameOfCodePage(codePage).toStdString()))
{}

bool TextDecoder::Usable() const
{
    return conversion_.has_value();
}

QString TextDecoder::Decode(const QByteArray& bytes) const
{
    if (!conversion_) {
        return QString::fromLatin1(bytes);
    }
    // A byte the code page does not define, or a lead byte cut off at the end of the text,
    // becomes one replacement character.
    const std::string text = conversion_->ConvertReplacing(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), kReplacementCharacter);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zun
