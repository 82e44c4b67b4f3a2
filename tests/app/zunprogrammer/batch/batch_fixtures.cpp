/*
 * Sets up the folders of a test run and makes and reads packages for it. A test builds
 * BatchFolders, fills them with files or with MakePackage, and turns placeholders in its table
 * rows into real paths with Expand. Packages are read back through StoredNames.
 */
#include "batch_fixtures.h"

#include <atomic>
#include <filesystem>

#include "zun/archive/jv_zlib_multiple.h"

namespace zun::test {

BatchFolders::BatchFolders()
{
    std::filesystem::create_directories(prog);
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(src);
}

std::string BatchFolders::Expand(const std::string& text) const
{
    std::string expanded = text;
    const std::pair<std::string, std::string> names[] = {
        {"{root}", root.Path()}, {"{prog}", prog}, {"{work}", work}, {"{src}", src}};
    for (const auto& [placeholder, value] : names) {
        // The search resumes where the value was put in, so a value must not contain its own
        // placeholder or the loop would not end.
        for (auto at = expanded.find(placeholder); at != std::string::npos;
             at = expanded.find(placeholder, at))
            expanded.replace(at, placeholder.size(), value);
    }
    return expanded;
}

std::vector<std::string> BatchFolders::Expand(const std::vector<std::string>& texts) const
{
    std::vector<std::string> expanded;
    for (const std::string& text : texts)
        expanded.push_back(Expand(text));
    return expanded;
}

void MakePackage(const std::string& package, const FileList& files)
{
    // Staging apart from the target keeps the package from being packed into itself.
    TempFolder stage;
    for (const auto& [name, content] : files)
        WriteFile(stage / name, content);
    TJvZlibMultiple archiver;
    archiver.PackFolderToFile(stage.Path(), true, package);
}

std::string PackageOf(const FileList& files)
{
    TempFolder folder;
    MakePackage(folder / "p.eez", files);
    return ReadFile(folder / "p.eez");
}

std::vector<std::string> StoredNames(const std::string& package)
{
    std::vector<std::string> names;
    for (const ParsedRecord& record : ParsePackage(ReadFile(package)))
        names.push_back(record.storedFolder + record.storedName);
    return names;
}

}  // namespace zun::test
