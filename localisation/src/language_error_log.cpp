#include "language_error_log.h"

#include "zun/localisation/language_seams.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QtGlobal>

namespace zun {

void ReportLanguageErrorOnce(LanguageErrorSink* sink, const QString& file, const QString& message)
{
    static QSet<QString> reported;  // user-interface thread only
    const QString where = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    const QString text = where + QLatin1String(": ") + message;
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
