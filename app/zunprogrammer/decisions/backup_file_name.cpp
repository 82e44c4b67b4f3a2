#include "backup_file_name.h"

#include "file_kinds.h"

#include <QFileInfo>

namespace zun::app {

namespace {

constexpr qsizetype kMaxNameLength = 64;

QString SafeNamePart(const QString& name)
{
    QString safe;
    for (const QChar c : name.left(kMaxNameLength)) {
        const bool kept =
            c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.');
        safe.append(kept ? c : QLatin1Char('_'));
    }
    return safe;
}

}  // namespace

QString BackupFileName(const QDateTime& when, const QString& imageFile)
{
    // The last part of a Windows path too: the name may come from either kind of system.
    const QString name =
        QFileInfo(QString(imageFile).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
    const QString part = name.isEmpty() ? QStringLiteral("remote") : SafeNamePart(name);
    return when.toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + QLatin1Char('_') + part
        + ExtensionText(path_text::kImageExtension);
}

}  // namespace zun::app
