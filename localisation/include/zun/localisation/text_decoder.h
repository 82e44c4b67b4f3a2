#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace zun {

// Turns bytes of one Windows code page into text. Bytes that the code page does not define
// become U+FFFD. When the platform cannot convert from the code page at all, bytes are taken
// as Latin-1 so that nothing is lost silently; Usable() tells which case applies.
class TextDecoder {
public:
    explicit TextDecoder(int codePage);
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;
    TextDecoder(TextDecoder&&) noexcept;
    TextDecoder& operator=(TextDecoder&&) noexcept;

    int CodePage() const { return FCodePage; }
    bool Usable() const;
    QString Decode(const QByteArray& bytes) const;

private:
    struct Converter;  // the platform's converter, chosen by the build
    int FCodePage;
    std::unique_ptr<Converter> FConverter;
};

// The name under which iconv knows a Windows code page ("CP1250", "UTF-8", ...).
QByteArray IconvNameOfCodePage(int codePage);

}  // namespace zun
