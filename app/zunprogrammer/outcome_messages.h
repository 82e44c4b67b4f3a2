#pragma once

#include "image_file_load.h"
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

// The box of a load of `fileName` that ended early, or none (the file is current, or nothing was
// loaded while the programmer was busy). A damaged package is named above the archive's text.
std::optional<OutcomeBox> LoadMessage(const files::LoadedFile& loaded, const QString& fileName,
                                      const TextLookup& lookup);

}  // namespace zun::app
