#include "batch_messages.h"

namespace zun::batch {

std::string PackingDoneMessage(const std::string& sourceFolder, const std::string& packageName)
{
    std::string text = "Kompresja zakonczona powodzeniem!!! ";
    text.append(kLineBreak).append(kLineBreak);
    text.append("Katalog zrodlowy: ").append(sourceFolder).append(kLineBreak);
    text.append("Plik wynikowy: ").append(packageName);
    return text;
}

std::string UnpackingDoneMessage(const std::string& packageName, const std::string& destinationFolder)
{
    std::string text = "Dekompresja zakonczona powodzeniem!!! ";
    text.append(kLineBreak).append(kLineBreak);
    text.append("Plik zrodlowy: ").append(packageName).append(kLineBreak);
    text.append("Katalog wynikowy: ").append(destinationFolder);
    return text;
}

}  // namespace zun::batch
