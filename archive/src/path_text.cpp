#include "zun/archive/path_text.h"

#include "zun/archive/file_system.h"

namespace zun::path_text {

std::string_view ExtractFileExt(std::string_view path)
{
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    const auto delimiter = path.rfind(fs::kPathDelimiter);
    if (delimiter != std::string_view::npos && delimiter > dot)
        return {};
    return path.substr(dot);
}

std::string ChangeFileExt(std::string_view path, std::string_view extension)
{
    const std::string_view current = ExtractFileExt(path);
    std::string changed(path.substr(0, path.size() - current.size()));
    changed += extension;
    return changed;
}

std::string IncludeTrailingPathDelimiter(std::string_view path)
{
    std::string result(path);
    if (result.empty() || result.back() != fs::kPathDelimiter)
        result += fs::kPathDelimiter;
    return result;
}

bool HasExtension(std::string_view path, std::string_view extension)
{
    return ExtractFileExt(path) == extension;
}

bool StartsWithDriveLetter(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':'
        && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::size_t FindRefusedNameCharacter(std::string_view path)
{
    for (std::size_t i = StartsWithDriveLetter(path) ? 2 : 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        if (byte < 0x20 || kRefusedNameCharacters.find(path[i]) != std::string_view::npos)
            return i;
    }
    return std::string_view::npos;
}

void ApplyNamingRule(std::string& outputFolder, std::string& resultFileName, const std::string& imageFolder,
                     const std::string& imageName)
{
    if (outputFolder.empty())
        outputFolder = imageFolder;
    if (resultFileName.empty())
        resultFileName = IncludeTrailingPathDelimiter(outputFolder) + imageName;
    resultFileName = ChangeFileExt(resultFileName, kPackageExtension);
}

}  // namespace zun::path_text
