// Which package a packing writes, and under which name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "archive_test_support.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"
#include "zun/archive/path_text.h"

namespace zun::test {
namespace {

struct PackOutcome {
    std::string resultFileName;
    std::vector<std::string> messages;
};

PackOutcome Pack(const std::string& folder, bool recursive, const std::string& fileName,
                 const std::string& outputFolder = {})
{
    TJvZlibMultiple archiver;
    PackOutcome outcome;
    archiver.ShowErrorMessage = [&](const std::string& text) { outcome.messages.push_back(text); };
    archiver.OutputFolder = outputFolder;
    archiver.PackFolderToFile(folder, recursive, fileName);
    outcome.resultFileName = archiver.ResultFileName;
    return outcome;
}

std::vector<std::string> StoredNames(const std::string& packagePath)
{
    std::vector<std::string> names;
    for (const auto& record : ParsePackage(ReadFile(packagePath)))
        names.push_back(record.storedFolder + record.storedName);
    return names;
}

TEST(PackageNaming, WithoutANameThePackageIsNamedAfterTheFirstImageBesideIt)
{
    TempFolder folder;
    for (const char* name : {"a.eep", "b.eep", "c.pdf", "A.EEP", "b.PDF", "c.eez", "notes.txt"})
        WriteFile(folder / name, name);
    std::vector<std::string> taken;
    for (const auto& name : EnumerationOrder(folder.Path()))
        if (name == "a.eep" || name == "b.eep" || name == "c.pdf")
            taken.push_back(name);
    const std::string firstImage = *std::find_if(taken.begin(), taken.end(), [](const std::string& n) {
        return path_text::HasExtension(n, ".eep");
    });
    const std::string expectedName = folder / path_text::ChangeFileExt(firstImage, ".eez");

    const PackOutcome outcome = Pack(folder.Path(), false, "");

    EXPECT_EQ(outcome.resultFileName, expectedName);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_EQ(StoredNames(expectedName), taken);
}

TEST(PackageNaming, FirstImageInASubfolderPlacesThePackageThere)
{
    TempFolder folder;
    WriteFile(folder / "doc.pdf", "d");
    WriteFile(folder / "sub/s.eep", "s");

    const PackOutcome outcome = Pack(folder.Path(), true, "");

    EXPECT_EQ(outcome.resultFileName, folder / "sub/s.eez");
    EXPECT_TRUE(Exists(folder / "sub/s.eez"));
}

TEST(PackageNaming, PresetOutputFolderWithoutDelimiterReceivesThePackage)
{
    TempFolder folder;
    WriteFile(folder / "src/x.eep", "x");
    std::filesystem::create_directories(folder / "out");

    const PackOutcome outcome = Pack(folder / "src", false, "", folder / "out");

    EXPECT_EQ(outcome.resultFileName, folder / "out/x.eez");
    EXPECT_EQ(StoredNames(folder / "out/x.eez"), std::vector<std::string>{"x.eep"});
}

TEST(PackageNaming, AnExistingImageGivenAsNameGivesAPackageBesideIt)
{
    TempFolder folder;
    WriteFile(folder / "src/a.eep", "a");
    WriteFile(folder / "other/x.eep", "image x");
    WriteFile(folder / "other/x.eez", "former package");

    const PackOutcome outcome = Pack(folder / "src", false, folder / "other/x.eep");

    EXPECT_EQ(outcome.resultFileName, folder / "other/x.eez");
    EXPECT_EQ(ReadFile(folder / "other/x.eep"), "image x");
    EXPECT_EQ(StoredNames(folder / "other/x.eez"), std::vector<std::string>{"a.eep"});
    EXPECT_EQ(TreeOf(folder / "other"), (std::set<std::string>{"x.eep", "x.eez"}));
}

TEST(PackageNaming, ADotInAFolderNameIsNoExtension)
{
    TempFolder folder;
    WriteFile(folder / "src/a.eep", "a");
    std::filesystem::create_directories(folder / "my.dir");

    const PackOutcome outcome = Pack(folder / "src", false, folder / "my.dir/pack");

    EXPECT_EQ(outcome.resultFileName, folder / "my.dir/pack.eez");
    EXPECT_EQ(TreeOf(folder / "my.dir"), std::set<std::string>{"pack.eez"});
}

TEST(PackageNaming, AGivenNameIsWrittenUnderTheReportedName)
{
    TempFolder folder;
    WriteFile(folder / "src/a.eep", "a");

    const PackOutcome outcome = Pack(folder / "src", false, folder / "pack");

    EXPECT_EQ(outcome.resultFileName, folder / "pack.eez");
    EXPECT_TRUE(Exists(folder / "pack.eez"));
    EXPECT_FALSE(Exists(folder / "pack"));
}

TEST(PackageNaming, OnlyDocumentsWithoutANameShowTheMessageAndWriteNothing)
{
    TempFolder folder;
    WriteFile(folder / "a.pdf", "a");
    WriteFile(folder / "B.EEP", "b");

    const PackOutcome outcome = Pack(folder.Path(), false, "");

    EXPECT_EQ(outcome.messages, std::vector<std::string>{"W podanym katalogu brak plików *.eep i *.pdf do spakowania!!!"});
    EXPECT_EQ(outcome.resultFileName, "");
    EXPECT_EQ(TreeOf(folder.Path()), (std::set<std::string>{"a.pdf", "B.EEP"}));
}

TEST(PackageNaming, NothingToPackWithANameWritesAnEmptyPackage)
{
    TempFolder folder;
    WriteFile(folder / "src/notes.txt", "n");

    const PackOutcome outcome = Pack(folder / "src", false, folder / "empty.eez");

    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_EQ(outcome.resultFileName, folder / "empty.eez");
    EXPECT_EQ(ReadFile(folder / "empty.eez"), "");
}

TEST(PackageNaming, AMissingPackageFolderCannotBeCreated)
{
    TempFolder folder;
    WriteFile(folder / "src/a.eep", "a");

    try {
        Pack(folder / "src", false, folder / "missing/p.eez");
        FAIL() << "no error";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file \"" + folder.Path() + "/missing/p.eez\". No such file or directory");
    }
}

struct ExtensionCase {
    std::string path;
    std::string changed;
};

class ChangeExtension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ChangeExtension, ReplacesOnlyTheLastLevelsExtension)
{
    EXPECT_EQ(path_text::ChangeFileExt(GetParam().path, ".eez"), GetParam().changed);
}

INSTANTIATE_TEST_SUITE_P(Paths, ChangeExtension,
                         ::testing::Values(ExtensionCase{"x.eep", "x.eez"}, ExtensionCase{"/a/x", "/a/x.eez"},
                                           ExtensionCase{"/a.b/x", "/a.b/x.eez"},
                                           ExtensionCase{"/a/x.tar.gz", "/a/x.tar.eez"},
                                           ExtensionCase{"/a/x.eez", "/a/x.eez"}, ExtensionCase{"", ".eez"}));

TEST(PackageNaming, NamingRuleKeepsTheFirstImagesChoice)
{
    std::string outputFolder;
    std::string resultFileName;

    path_text::ApplyNamingRule(outputFolder, resultFileName, "/f/sub/", "first.eep");
    path_text::ApplyNamingRule(outputFolder, resultFileName, "/f/", "second.eep");

    EXPECT_EQ(outputFolder, "/f/sub/");
    EXPECT_EQ(resultFileName, "/f/sub/first.eez");
}

}  // namespace
}  // namespace zun::test
