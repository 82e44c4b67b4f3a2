#include "display_available.h"

namespace zun::batch {

namespace {

bool IsSet(const DisplayEnvironment& environment, const char* name)
{
    const auto found = environment.find(name);
    return found != environment.end() && !found->second.empty();
}

// Qt takes a list of platforms separated by ";", each optionally followed by ":" and options;
// only xcb and the Wayland platforms need a display server.
bool NamesPlatformWithoutServer(const std::string& platforms)
{
    std::size_t start = 0;
    while (start <= platforms.size()) {
        std::size_t end = platforms.find(';', start);
        if (end == std::string::npos)
            end = platforms.size();
        const std::string entry = platforms.substr(start, end - start);
        const std::string name = entry.substr(0, entry.find(':'));
        if (!name.empty() && name != "xcb" && name.rfind("wayland", 0) != 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool DisplayAvailable(const DisplayEnvironment& environment)
{
    if (IsSet(environment, "DISPLAY") || IsSet(environment, "WAYLAND_DISPLAY"))
        return true;
    const auto platform = environment.find("QT_QPA_PLATFORM");
    return platform != environment.end() && NamesPlatformWithoutServer(platform->second);
}

}  // namespace zun::batch
