#include "file_owner.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace zun::file_owner {

bool KeepFormerOwner(int newFileHandle, const QString& formerPath)
{
    struct stat former {};
    if (::stat(QFile::encodeName(formerPath).constData(), &former) != 0)
        return true;
    struct stat made {};
    if (::fstat(newFileHandle, &made) != 0)
        return false;
    if (made.st_uid == former.st_uid && made.st_gid == former.st_gid)
        return true;
    // A user may give a file only to a group of their own, and only the superuser to another user.
    const uid_t owner = made.st_uid == former.st_uid ? static_cast<uid_t>(-1) : former.st_uid;
    const gid_t group = made.st_gid == former.st_gid ? static_cast<gid_t>(-1) : former.st_gid;
    if (::fchown(newFileHandle, owner, group) != 0)
        return false;
    // A change of owner clears the set-ID bits; the former mode is given back.
    return ::fchmod(newFileHandle, former.st_mode & 07777) == 0;
}

}  // namespace zun::file_owner
