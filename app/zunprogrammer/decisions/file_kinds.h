#pragma once

#include "zun/archive/path_text.h"

#include <QString>

#include <string_view>

namespace zun::app {

// The window's names for the kinds of file it shows, from the one set of extensions
// (path_text's ".eep" images, ".eez" packages, ".pdf" documents, compared byte for byte).
inline QString ExtensionText(std::string_view extension)
{
    return QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
}

// "*.eep": the file lists' and choosers' mask of one kind.
inline QString MaskOf(std::string_view extension)
{
    return QLatin1Char('*') + ExtensionText(extension);
}

// A bus trace saved for PulseView: a Value Change Dump.
inline constexpr std::string_view kTraceExtension = ".vcd";

}  // namespace zun::app
