#pragma once

#include <QString>

namespace zun {

// Language files are named without regard to letter case, as on the file systems the
// language files come from: "lang/english.lng" finds "lang/English.lng". Returns the path of
// an existing file or folder that matches, the exact spelling first; the path unchanged when
// nothing matches.
QString ResolvePathIgnoringCase(const QString& path);

}  // namespace zun
