#include "zun/localisation/path_case.h"

#include <QDir>
#include <QFileInfo>

namespace zun {

QString ResolvePathIgnoringCase(const QString& path)
{
    const QString cleaned = QDir::cleanPath(path);
    const QFileInfo info(cleaned);
    if (path.isEmpty() || info.exists()) {
        return path;
    }
    const QString name = info.fileName();
    const QString parent = info.path();
    if (name.isEmpty() || parent == cleaned) {
        return path;  // a root that does not exist
    }
    const QString resolvedParent = ResolvePathIgnoringCase(parent);
    const QStringList entries =
        QDir(resolvedParent)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return QDir(resolvedParent).filePath(entry);
        }
    }
    return path;
}

}  // namespace zun
