#include "saved_file.h"

#include <QSaveFile>

namespace zun::app {

bool SaveFileAtomically(const QString& path, const QByteArray& bytes, QString& reason)
{
    QSaveFile file(path);
    // A folder that takes no temporary file is a failure, not a reason to write in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

}  // namespace zun::app
