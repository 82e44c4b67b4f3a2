#pragma once

#include <optional>
#include <string>

namespace zun::app {

// The error box's text for a package or folder name that no file may have (a wildcard, a
// character Windows refuses, a control character; see path_text::FindRefusedNameCharacter): the
// language file's text (strErrBadName) followed by the name, its control characters shown as
// \xNN. Nothing when the name may be used. The window's compression tab and the batch line ask
// it before anything is written.
std::optional<std::string> RefusedNameMessage(const std::string& name, const std::string& unusableNameText);

}  // namespace zun::app
