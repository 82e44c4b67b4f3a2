#pragma once

#include "update_messages.h"

#include <QString>

namespace zun {
struct FailureDetail;
}

namespace zun::app {

// The engine's record of why a cycle or a read failed as one line in the current language: the
// phase ("Zapis strony 37 (adres 0x250)"), then what the remote refused or which call failed, the
// acknowledge polling that ran out, and the pages written before. Each part is a text of the
// language file; a translated pattern that does not fit its arguments gives way to the built-in
// one. Empty when nothing failed.
QString FailureDetailText(const FailureDetail& detail, const TextLookup& lookup);

}  // namespace zun::app
