#include "refused_name.h"

#include "zun/archive/archive_error.h"
#include "zun/archive/path_text.h"

namespace zun::app {

std::optional<std::string> RefusedNameMessage(const std::string& name, const std::string& unusableNameText)
{
    if (path_text::FindRefusedNameCharacter(name) == std::string::npos)
        return std::nullopt;
    return unusableNameText + ShownText(name);
}

}  // namespace zun::app
