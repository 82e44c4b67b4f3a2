#include "drives.h"

#include <QDir>

namespace zun::app {

namespace {

bool PathIsBelow(const QString& path, const QString& root)
{
    const QString clean = QDir::cleanPath(path);
    const QString base = QDir::cleanPath(root);
    if (clean.compare(base, Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    return clean.startsWith(prefix, Qt::CaseInsensitive);
}

}  // namespace

int DriveIndexForPath(const std::vector<Drive>& drives, const QString& path)
{
    int best = -1;
    qsizetype bestLength = -1;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const QString& root = drives[i].root;
        if (PathIsBelow(path, root) && root.size() > bestLength) {
            best = static_cast<int>(i);
            bestLength = root.size();
        }
    }
    return best;
}

}  // namespace zun::app
