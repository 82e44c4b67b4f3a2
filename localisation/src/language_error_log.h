#pragma once

#include <QString>

namespace zun {

class LanguageErrorSink;

// Shows a fault once for the whole run: the main window and the language dialog re-apply the
// language at every paint, and a fault in a language file or in writing the settings file
// must not come back at every repaint or from every window that meets it. A null sink sends
// the fault to the Qt warning log.
void ReportErrorOnce(LanguageErrorSink* sink, const QString& text);

}  // namespace zun
