#pragma once

#include <QByteArray>
#include <QString>

namespace zun::app {

// Writes `bytes` as the whole of the file at `path` through a temporary file beside it that is
// renamed over the target only once it is complete: a failure or a crash leaves the former file
// (or none) in place, never a part. False with the system's reason when it could not be written.
bool SaveFileAtomically(const QString& path, const QByteArray& bytes, QString& reason);

}  // namespace zun::app
