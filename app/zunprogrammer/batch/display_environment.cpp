#include <cstdlib>

#include "display_available.h"

namespace zun::batch {

DisplayEnvironment ReadDisplayEnvironment()
{
    DisplayEnvironment environment;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (const char* value = std::getenv(name))
            environment[name] = value;
    }
    return environment;
}

}  // namespace zun::batch
