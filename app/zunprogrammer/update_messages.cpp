#include "update_messages.h"

#include "text_pattern.h"

namespace zun::app {

namespace {

const QString kPortErrorText =
    QStringLiteral("Błąd otwarcia portu: %s. Proponowane rozwiązania:\r\n\r\n"
                   "1. Wybierz inny numer portu do którego podłączono programator,\r\n"
                   "2. Sprawdź połączenie programatora z komputerem,\r\n"
                   "3. Zainstaluj najnowsze sterowniki dla portu: %s.");
const QString kInitErrorText =
    QStringLiteral("Błąd inicjalizacji interfejsu. Proponowane rozwiązania:\r\n\r\n"
                   "1. Sprawdź sposób włożenia baterii,\r\n"
                   "2. Wymień baterie w pilocie na nowe.");
const QString kMemoryErrorText = QStringLiteral("Błąd zapisu pamięci. Proponowane rozwiązania:\r\n\r\n"
                                                "1. Sprawdź połączenie programatora z pilotem,\r\n"
                                                "2. Sprawdź połączenie programatora z komputerem,\r\n"
                                                "3. Sprawdź sposób włożenia baterii,\r\n"
                                                "4. Wymień baterie w pilocie na nowe.");

// The translated pattern filled in, or the built-in one when the translation does not fit.
QString FilledPattern(const QString& key, const QString& builtIn, const QStringList& arguments,
                      const TextLookup& lookup)
{
    if (auto text = FormatTextPattern(lookup(key, builtIn), arguments)) {
        return *text;
    }
    return FormatTextPattern(builtIn, arguments).value_or(builtIn);
}

}  // namespace

UserMessage UpdateResultMessage(int result, const QString& portText, const TextLookup& lookup)
{
    switch (result) {
    case 0:
        return {
            MessageKind::Information,
            lookup(QStringLiteral("strUpddateOk"), QStringLiteral("Aktualizacja zakończona powodzeniem."))};
    case 1:
        return {
            MessageKind::Error,
            FilledPattern(QStringLiteral("strUpddatePort"), kPortErrorText, {portText, portText}, lookup)};
    case 2:
        return {MessageKind::Error,
                FilledPattern(QStringLiteral("strUpddateInit"), kInitErrorText, {portText}, lookup)};
    default:
        // Not a pattern: the text is shown as it stands.
        return {MessageKind::Error, lookup(QStringLiteral("strUpddateMem"), kMemoryErrorText)};
    }
}

UserMessage MissingFileMessage(const QString& fileName, const TextLookup& lookup)
{
    return {MessageKind::Information,
            lookup(QStringLiteral("strErrFile"), QStringLiteral("Brak pliku: ")) + fileName};
}

UserMessage UnknownModelMessage(const TextLookup& lookup)
{
    return {MessageKind::Information,
            lookup(QStringLiteral("strFileIncor"), QStringLiteral("Niewłaściwy format pliku"))};
}

}  // namespace zun::app
