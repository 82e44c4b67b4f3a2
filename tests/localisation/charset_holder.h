#pragma once

#include <QObject>

namespace zun::test {

// A component without a font that publishes the font's character set as an integer.
class CharsetHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(int FontCharset READ FontCharset WRITE SetFontCharset)

public:
    using QObject::QObject;
    int FontCharset() const { return FCharset; }
    void SetFontCharset(int charset) { FCharset = charset; }

private:
    int FCharset = -1;
};

}  // namespace zun::test
