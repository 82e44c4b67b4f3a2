#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zun::files {

// Writes `bytes` as the whole of the file at `path`, as every file the programs save is written
// (PendingFile): under a new temporary name beside it, renamed over the target only once it is
// complete. A failure or a crash leaves the former file (or none) in place, never a part; a link
// in the target's place is replaced, never written through; a file the user may not write is
// refused. Nothing when saved; otherwise why not, with the file's name and the system's reason.
std::optional<QString> SaveFileAtomically(const QString& path, const QByteArray& bytes);

// `name` in `folder`, or the first of name-2, name-3 ... (before the extension) that no entry of
// the folder has: a file, a folder, or a link, even one that leads nowhere. A new copy never
// replaces an earlier one, nor follows a link planted under its name.
QString UnusedFileName(const QString& folder, const QString& name);

}  // namespace zun::files
