#pragma once

#include "update_messages.h"

#include <QString>

#include <optional>

namespace zun::session {
struct Outcome;
}

namespace zun::app {

// A box the window shows for a command's outcome: its kind, its text in the window's language,
// and what it shows under "Show Details" (the port's reason, where on the bus the engine stopped,
// the system's reason a file was not saved).
struct OutcomeBox {
    MessageKind kind = MessageKind::Information;
    QString text;
    QString detail;
};

// The box of an outcome, or none: a command refused while another runs, a backup or a read that
// succeeded (the update follows; the file is asked for), a trace saved, a stop.
std::optional<OutcomeBox> OutcomeMessage(const session::Outcome& outcome, const TextLookup& lookup);

}  // namespace zun::app
