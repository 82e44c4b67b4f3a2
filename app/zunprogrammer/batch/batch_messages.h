#pragma once

#include <string>
#include <string_view>

// The batch line's messages: fixed Polish texts, never taken from a language file, shown in
// message boxes (hence CR LF between lines).
namespace zun::batch {

inline constexpr std::string_view kLineBreak = "\r\n";
inline constexpr std::string_view kOnlyPackagesMessage =
    "Rozpakować można tylko pliki z rozszerzeniem *.eez!!!";
inline constexpr std::string_view kNoFileMessage = "Plik nie istnieje lub nie został podany!!!";
// Followed by the folder as given: a typing error must not end in an empty package reported as done.
inline constexpr std::string_view kNoSourceFolderPrefix = "Katalog źródłowy nie istnieje: ";

// "Kompresja zakonczona powodzeniem!!! " CR LF CR LF "Katalog zrodlowy: " S CR LF "Plik wynikowy: " N
std::string PackingDoneMessage(const std::string& sourceFolder, const std::string& packageName);
// "Dekompresja zakonczona powodzeniem!!! " CR LF CR LF "Plik zrodlowy: " N CR LF "Katalog wynikowy: " D
std::string UnpackingDoneMessage(const std::string& packageName, const std::string& destinationFolder);

}  // namespace zun::batch
