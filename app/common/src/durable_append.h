#pragma once

#include <string>

namespace zun::app {

// Appends 'text' to the file at 'path', creating it when missing, with 'header' in front when the
// file is empty; the bytes are on the device when it returns true (one implementation per system).
// False with the system's reason.
bool AppendDurably(const std::string& path, const std::string& header, const std::string& text,
                   std::string& reason);

}  // namespace zun::app
