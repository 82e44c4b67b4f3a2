#pragma once

#include <iosfwd>
#include <string>

#include "batch_view.h"

namespace zun::batch {

// A message box's text as terminal lines: CR LF becomes LF, a line feed ends the text, and every
// other control character is shown as \xNN.
std::string TerminalText(const std::string& boxText);

// A box's text on the terminal: information to out, errors to err.
void WriteToTerminal(std::ostream& out, std::ostream& err, MessageKind kind, const std::string& text);

// The window's requests with every message written to the terminal as well, for the user who
// started the batch switch from a script. The terminal gets the text before the modal box waits.
BatchRequests EchoedToTerminal(BatchRequests window, std::ostream& out, std::ostream& err);

// The requests of the batch run without any window: messages go to the terminal only; there is
// no window to close, and the interactive switches cannot happen (see RunHeadlessBatch).
BatchRequests TerminalRequests(std::ostream& out, std::ostream& err);

}  // namespace zun::batch
