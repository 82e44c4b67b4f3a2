#pragma once

#include <QString>

namespace zun {

class LanguageErrorSink;

// Shows a language-file fault once per file and fault for the whole run: the main window
// and the language dialog re-apply the language at every paint, and a fault must not come
// back at every repaint or from every window that applies the same file. A null sink sends
// the fault to the Qt warning log.
void ReportLanguageErrorOnce(LanguageErrorSink* sink, const QString& file, const QString& message);

}  // namespace zun
