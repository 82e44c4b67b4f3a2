#include "saved_file.h"

#include "zun/archive/archive_error.h"
#include "zun/archive/pending_file.h"

#include <QDir>
#include <QFileInfo>

namespace zun::files {

std::optional<QString> SaveFileAtomically(const QString& path, const QByteArray& bytes)
{
    try {
        PendingFile file(path.toStdString());
        file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        file.Commit();
        return std::nullopt;
    } catch (const ArchiveError& error) {
        return QString::fromStdString(error.what());
    }
}

QString UnusedFileName(const QString& folder, const QString& name)
{
    const QDir place(folder);
    const QFileInfo given(name);
    const QString suffix = given.suffix().isEmpty() ? QString() : QLatin1Char('.') + given.suffix();
    QString path = place.filePath(name);
    // QFileInfo::exists follows a link and says no for one that leads nowhere.
    for (int number = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++number) {
        path = place.filePath(given.completeBaseName() + QLatin1Char('-') + QString::number(number) + suffix);
    }
    return path;
}

}  // namespace zun::files
