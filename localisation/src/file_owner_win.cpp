#include "file_owner.h"

namespace zun::file_owner {

// A new file in the folder takes the folder's inherited permissions; there is no group owner to
// lose.
bool KeepFormerOwner(int, const QString&)
{
    return true;
}

}  // namespace zun::file_owner
