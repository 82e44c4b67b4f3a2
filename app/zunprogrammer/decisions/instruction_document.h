#pragma once

#include <string>
#include <string_view>

namespace zun::app {

// Fixed text of the error box, followed by the document's full name.
inline constexpr std::string_view kMissingInstructionPrefix = "Brak pliku instrukcji: ";

// The instruction document of an image: the same folder and name with ".pdf" in place of the
// text from the last "." of the name (a "." in a folder name does not count), or ".pdf"
// appended when the name has none. Each image of a package needs its own: A_2.eep -> A_2.pdf.
std::string InstructionDocumentName(const std::string& fileName);

// "Brak pliku instrukcji: " + the document's name.
std::string MissingInstructionMessage(const std::string& documentName);

}  // namespace zun::app
