#include "display_available.h"

namespace zun::batch {

// A Windows session always has its desktop to open windows on.
bool DisplayAvailable(const DisplayEnvironment&)
{
    return true;
}

}  // namespace zun::batch
