#include "instruction_document.h"

#include "zun/archive/path_text.h"

namespace zun::app {

std::string InstructionDocumentName(const std::string& fileName)
{
    return path_text::ChangeFileExt(fileName, path_text::kDocumentExtension);
}

std::string MissingInstructionMessage(const std::string& documentName)
{
    return std::string(kMissingInstructionPrefix) + documentName;
}

}  // namespace zun::app
