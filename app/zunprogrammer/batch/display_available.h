#pragma once

#include <map>
#include <string>

namespace zun::batch {

// The environment variables that tell whether a window can be opened, by name.
using DisplayEnvironment = std::map<std::string, std::string>;

// DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM of this process, those that are set.
DisplayEnvironment ReadDisplayEnvironment();

// Whether Qt can open the program's window. On X11/Wayland systems: DISPLAY or WAYLAND_DISPLAY is
// set and not empty, or QT_QPA_PLATFORM names a platform that needs no display server
// ("offscreen", "minimal", "vnc", "linuxfb", "eglfs", ...). On Windows there always is one.
bool DisplayAvailable(const DisplayEnvironment& environment);

}  // namespace zun::batch
