#pragma once

#include <QString>

#include <stdexcept>

namespace zun {

// A fault inside a language file that stops translating a window: a font size or item index
// that is not a whole number, or an item index outside a combo box's list.
// what() is the UTF-8 form of Message().
class LanguageFileError : public std::runtime_error {
public:
    explicit LanguageFileError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {}
    const QString& Message() const { return message_; }

    static LanguageFileError NotANumber(const QString& text)
    {
        return LanguageFileError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
    static LanguageFileError ListIndex(int index)
    {
        return LanguageFileError(QStringLiteral("List index out of bounds (%1)").arg(index));
    }

private:
    QString message_;
};

}  // namespace zun
