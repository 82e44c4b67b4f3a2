#pragma once

#include <QString>

// What replacing a file by a new one must carry over beyond its content and mode: the owner and
// the group (one implementation per system).
namespace zun::file_owner {

// Gives the new file (an open native handle) the owner and group of the file at formerPath. True
// when the new file has them now, when there is no former file, or when the system keeps no such
// owners on its files; false when this process may not give them (then a rename of the new file
// over the former one would change who may write it).
bool KeepFormerOwner(int newFileHandle, const QString& formerPath);

}  // namespace zun::file_owner
