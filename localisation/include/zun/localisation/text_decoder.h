#pragma once

#include "zun/codepage/code_page_conversion.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zun {

// Turns bytes of one Windows code page into text. Bytes that the code page does not define
// become U+FFFD. When the platform cannot convert from the code page at all, bytes are taken
// as Latin-1 so that nothing is lost silently; Usable() tells which case applies.
class TextDecoder {
public:
    explicit TextDecoder(int codePage);

    int CodePage() const { return codePage_; }
    bool Usable() const;
    QString Decode(const QByteArray& bytes) const;

private:
    int codePage_;
    std::optional<codepage::Conversion> conversion_;  // none when the platform lacks the code page
};

// The name under which iconv knows a Windows code page ("CP1250", "UTF-8", ...).
QByteArray IconvNameOfCodePage(int codePage);

}  // namespace zun
