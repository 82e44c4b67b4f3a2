#pragma once

#include "message_kind.h"

#include "zun/app/result_texts.h"

#include <QString>

#include <functional>

namespace zun::app {

struct UserMessage {
    MessageKind kind = MessageKind::Information;
    QString text;
};

// A translated text by its key, with the built-in Polish text as the default.
using TextLookup = std::function<QString(const QString& key, const QString& builtIn)>;

// A catalogue text as the current language gives it (the built-in text when it has none),
// not filled in.
QString LookedUpText(ResultTextId id, const TextLookup& lookup);

// The title of a box of this kind: "Błąd" or "Informacja" as the current language gives it.
QString BoxTitle(MessageKind kind, const TextLookup& lookup);

// The box the update command shows for a programming cycle's result: 0 success, 1 the port
// did not open (the port named twice), 2 the remote did not answer (a translation may name
// the port once), anything else a failed write or verify. A translated pattern that does not
// fit its arguments gives way to the built-in text.
UserMessage UpdateResultMessage(int result, const QString& portText, const TextLookup& lookup);

// The box for a missing current file: the looked-up prefix followed by the file's name.
UserMessage MissingFileMessage(const QString& fileName, const TextLookup& lookup);

// The box for an image whose first bytes are no known signature.
UserMessage UnknownModelMessage(const TextLookup& lookup);

}  // namespace zun::app
