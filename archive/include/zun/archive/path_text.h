#pragma once

#include <string>
#include <string_view>

// Pure helpers on host path texts. Extensions are compared byte for byte, so "a.EEP" is not an
// image and "b.Pdf" not a document.
namespace zun::path_text {

inline constexpr std::string_view kImageExtension = ".eep";
inline constexpr std::string_view kDocumentExtension = ".pdf";
inline constexpr std::string_view kPackageExtension = ".eez";

// The text from the last dot of the last level, dot included; empty when that level has none.
std::string_view ExtractFileExt(std::string_view path);
// Replaces the extension of the last level, or appends one when the level has none.
std::string ChangeFileExt(std::string_view path, std::string_view extension);
// An empty text becomes the root folder.
std::string IncludeTrailingPathDelimiter(std::string_view path);
bool HasExtension(std::string_view path, std::string_view extension);

// "C:" at the start: a drive's letter and its colon, which name a drive on Windows ("C:\x",
// "C:x"). Any system's text may carry it, so every system's rules look for it.
bool StartsWithDriveLetter(std::string_view path);

// The characters no file or folder name may hold, on this host or on Windows, where a package
// travels: the wildcards "*" and "?", the characters Windows refuses (< > : " |) and the control
// characters. A path's delimiters ("/" and "\") separate levels, and a drive's colon ("C:" at
// the start) is no name character.
inline constexpr std::string_view kRefusedNameCharacters = "*?<>:\"|";
// The position of the first refused character in a path's levels, or npos when every level is
// a name.
std::size_t FindRefusedNameCharacter(std::string_view path);

// How a package gets its name while a folder is packed: called for every image file taken, in
// scan order, with the image's folder (ending with a delimiter) and name. Without a preset
// output folder the package goes beside the first image; without a given name it is named
// after that image; a name, given or derived, always gets the package extension.
void ApplyNamingRule(std::string& outputFolder, std::string& resultFileName, const std::string& imageFolder,
                     const std::string& imageName);

}  // namespace zun::path_text
