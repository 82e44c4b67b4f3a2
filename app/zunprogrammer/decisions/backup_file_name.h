#pragma once

#include <QDateTime>
#include <QString>

namespace zun::app {

// The name of a copy of the remote's memory taken at `when` before writing `imageFile` (a full
// path or a name; empty when there is none): "2026-12-15_193005_<image>.eep". The image's name
// without its extension keeps its letters, digits, "-", "_" and "."; anything else (separators,
// blanks, characters some file systems refuse) becomes "_", and it is cut to 64 characters. No
// image gives "remote".
QString BackupFileName(const QDateTime& when, const QString& imageFile);

}  // namespace zun::app
