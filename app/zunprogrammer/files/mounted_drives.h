#pragma once

#include "drives.h"

#include <vector>

namespace zun::files {

// The mounted file systems a user keeps packages on: fixed disks, network shares and optical
// discs, never removable media. The first is the system's root. One implementation per system.
std::vector<app::Drive> MountedDrives();

}  // namespace zun::files
