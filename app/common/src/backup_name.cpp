#include "zun/app/backup_name.h"

namespace zun::app {

namespace {

constexpr std::size_t kMaxNameCharacters = 64;

bool KeptAscii(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
        || c == '.';
}

// The name's own part: after the last separator of either system, before its last extension.
std::string_view BaseName(std::string_view file)
{
    const std::size_t separator = file.find_last_of("/\\");
    if (separator != std::string_view::npos)
        file.remove_prefix(separator + 1);
    const std::size_t dot = file.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        file = file.substr(0, dot);
    return file;
}

// Characters, not bytes, are counted and cut: a UTF-8 sequence stays whole.
std::string SafeNamePart(std::string_view name)
{
    std::string safe;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size() && characters < kMaxNameCharacters; ++characters) {
        const auto lead = static_cast<unsigned char>(name[i]);
        if (lead < 0x80) {
            safe += KeptAscii(name[i]) ? name[i] : '_';
            ++i;
            continue;
        }
        if (lead < 0xC0 || lead >= 0xF8) {
            safe += '_';  // a stray byte, no character of UTF-8
            ++i;
            continue;
        }
        std::size_t length = 1;
        while (i + length < name.size() && (static_cast<unsigned char>(name[i + length]) & 0xC0) == 0x80)
            ++length;
        safe.append(name.substr(i, length));
        i += length;
    }
    return safe;
}

}  // namespace

std::string BackupFileName(const std::tm& when, std::string_view imageFile)
{
    const std::string_view name = BaseName(imageFile);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &when);
    return std::string(stamp) + "_" + (name.empty() ? std::string("remote") : SafeNamePart(name)) + ".eep";
}

}  // namespace zun::app
