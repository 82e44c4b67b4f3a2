#include "language_error_log.h"

#include "zun/localisation/language_seams.h"

#include <QSet>
#include <QtGlobal>

namespace zun {

void ReportErrorOnce(LanguageErrorSink* sink, const QString& text)
{
    static QSet<QString> reported;  // user-interface thread only
    if (reported.contains(text)) {
        return;
    }
    reported.insert(text);
    if (sink != nullptr) {
        sink->ReportLanguageError(text);
    } else {
        qWarning("%s", qUtf8Printable(text));
    }
}

}  // namespace zun
