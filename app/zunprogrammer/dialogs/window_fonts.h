#pragma once

namespace zun::app {

// The windows and the language files name the Windows faces "MS Sans Serif" and "Tahoma";
// this maps them onto faces of this system with similar metrics, so the fixed layouts keep
// their proportions.
void InstallWindowFonts();

}  // namespace zun::app
