// Which package a packing writes, and under which name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "archive_test_support.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"
#include "zun/archive/path_text.h"

namespace zun::test {
namespace {

// Holds what one packing reported, so that a test can look at it after Pack's archiver is gone.
struct PackOutcome {
    std::string resultFileName;
    std::vector<std::string> messages;
    std::vector<std::string> compressed;  // the files compressed, as the events named them
};

// Packs with a new archiver, so no OutputFolder or ResultFileName carries over from one call to
// the next. An ArchiveError passes through to the caller, as AMissingPackageFolderCannotBeCreated
// needs; a text shown through ShowErrorMessage is collected instead and Pack returns normally.
PackOutcome Pack(const std::string& folder, bool recursive, const std::string& fileName,
                 const std::string& outputFolder = {})
{
    TJvZlibMultiple archiver;
    PackOutcome outcome;
    archiver.ShowErrorMessage = [&](const std::string& text) { outcome.messages.push_back(text); };
    archiver.OnCompressedFile = [&](TJvZlibMultiple&, const std::string& name) {
        outcome.compressed.push_back(name);
    };
    archiver.OutputFolder = outputFolder;
    archiver.PackFolderToFile(folder, recursive, fileName);
    outcome.resultFileName = archiver.ResultFileName;
    return outcome;
}

// Joins stored folder and name in record order, so a comparison with its result checks the order
// of the records as well as their names.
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
    // The directory's own order decides which image comes first, so the expectation is built from
    // that order instead of a fixed list. A.EEP and b.PDF are left out because extensions match by
    // case, and c.eez and notes.txt because they are neither images nor documents.
    std::vector<std::string> taken;
    for (const auto& name : EnumerationOrder(folder.Path()))
        if (name == "a.eep" || name == "b.eep" || name == "c.pdf")
            taken.push_back(name);
    // With the order c.pdf, b.eep, a.eep the first image is b.eep and the package b.eez; the
    // document before it does not count. The search finds something because a.eep and b.eep were
    // both written.
    const std::string firstImage = *std::find_if(
        taken.begin(), taken.end(), [](const std::string& n) { return path_text::HasExtension(n, ".eep"); });
    const std::string expectedName = folder / path_text::ChangeFileExt(firstImage, ".eez");

    const PackOutcome outcome = Pack(folder.Path(), false, "");

    EXPECT_EQ(outcome.resultFileName, expectedName);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_EQ(StoredNames(expectedName), taken);
}

// The document at the top gives no name, so the package lands beside sub/s.eep and not in the
// folder that was passed to Pack.
TEST(PackageNaming, FirstImageInASubfolderPlacesThePackageThere)
{
    TempFolder folder;
    WriteFile(folder / "doc.pdf", "d");
    WriteFile(folder / "sub/s.eep", "s");

    const PackOutcome outcome = Pack(folder.Path(), true, "");

    EXPECT_EQ(outcome.resultFileName, folder / "sub/s.eez");
    EXPECT_TRUE(Exists(folder / "sub/s.eez"));
}

// The folder is passed without a trailing delimiter: joined as plain text, out and x.eez would
// give outx.eez beside the folder instead of out/x.eez inside it.
TEST(PackageNaming, PresetOutputFolderWithoutDelimiterReceivesThePackage)
{
    TempFolder folder;
    WriteFile(folder / "src/x.eep", "x");
    std::filesystem::create_directories(folder / "out");

    const PackOutcome outcome = Pack(folder / "src", false, "", folder / "out");

    EXPECT_EQ(outcome.resultFileName, folder / "out/x.eez");
    EXPECT_EQ(StoredNames(folder / "out/x.eez"), std::vector<std::string>{"x.eep"});
}

// A given package name, with the folder src packed into it.
struct GivenNameCase {
    const char* label;
    std::vector<std::string> sourceFiles;  // in src
    std::map<std::string, std::string> otherFiles;  // beside src, before packing
    std::string givenName;  // relative to the test folder
    std::string writtenName;  // relative to the test folder
    std::vector<std::string> stored;
};
void PrintTo(const GivenNameCase& value, std::ostream* out)
{
    *out << value.label;
}

class GivenName : public ::testing::TestWithParam<GivenNameCase> {};

TEST_P(GivenName, WritesThePackageUnderTheReportedNameAndNothingElse)
{
    TempFolder folder;
    for (const auto& name : GetParam().sourceFiles)
        WriteFile(folder / ("src/" + name), name);
    for (const auto& [path, content] : GetParam().otherFiles)
        WriteFile(folder / path, content);
    // Taken before packing, so the later comparison finds both stray files and lost ones.
    // Inserting a name already in the set changes nothing, which suits ExistingImage, where
    // other/x.eez is there from the start.
    std::set<std::string> expectedTree = TreeOf(folder.Path());
    expectedTree.insert(GetParam().writtenName);

    const PackOutcome outcome = Pack(folder / "src", false, folder / GetParam().givenName);

    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_EQ(outcome.resultFileName, folder / GetParam().writtenName);
    EXPECT_EQ(StoredNames(folder / GetParam().writtenName), GetParam().stored);
    EXPECT_EQ(TreeOf(folder.Path()), expectedTree);
    // The written package is left out because its content is meant to change: in ExistingImage
    // other/x.eez loses the text former, while the image other/x.eep must stay as it was.
    for (const auto& [path, content] : GetParam().otherFiles)
        if (path != GetParam().writtenName) {
            EXPECT_EQ(ReadFile(folder / path), content) << path;
        }
}

// NoImage also shows that B.EEP counts neither as an image, which would turn docs into docs.eez,
// nor as a file to store. NothingToPack still writes the named package, with no records in it.
INSTANTIATE_TEST_SUITE_P(
    Names, GivenName,
    ::testing::Values(
        // An existing image x.eep as the name gives x.eez beside it, replacing a former x.eez.
        GivenNameCase{"ExistingImage",
                      {"a.eep"},
                      {{"other/x.eep", "image x"}, {"other/x.eez", "former"}},
                      "other/x.eep",
                      "other/x.eez",
                      {"a.eep"}},
        // Once an image is packed, a name without the package extension is written with it.
        GivenNameCase{"NoExtensionWithAnImage", {"a.eep"}, {}, "pack", "pack.eez", {"a.eep"}},
        GivenNameCase{"DotInAFolderNameIsNoExtension",
                      {"a.eep"},
                      {{"my.dir/keep.txt", "k"}},
                      "my.dir/pack",
                      "my.dir/pack.eez",
                      {"a.eep"}},
        // Without an image the given name is never changed.
        GivenNameCase{"NoImage", {"a.pdf", "B.EEP"}, {}, "docs", "docs", {"a.pdf"}},
        GivenNameCase{"NothingToPack", {"notes.txt"}, {}, "empty.eez", "empty.eez", {}}),
    LabelOf());

TEST(PackageNaming, OnlyDocumentsWithoutANameShowTheMessageAndWriteNothing)
{
    TempFolder folder;
    WriteFile(folder / "a.pdf", "a");
    WriteFile(folder / "B.EEP", "b");

    const PackOutcome outcome = Pack(folder.Path(), false, "");

    EXPECT_EQ(outcome.messages,
              std::vector<std::string>{"W podanym katalogu brak plików *.eep i *.pdf do spakowania!!!"});
    // The document is compressed before the lack of a name is known, so its event is raised
    // although no package remains in the folder.
    EXPECT_EQ(outcome.compressed, std::vector<std::string>{folder / "a.pdf"});
    EXPECT_EQ(outcome.resultFileName, "");
    EXPECT_EQ(TreeOf(folder.Path()), (std::set<std::string>{"a.pdf", "B.EEP"}));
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
void PrintTo(const ExtensionCase& value, std::ostream* out)
{
    *out << '"' << value.path << '"';
}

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

struct NameCase {
    std::string path;
    std::size_t refusedAt;  // npos: a usable name
};
void PrintTo(const NameCase& value, std::ostream* out)
{
    *out << '"' << ShownText(value.path) << '"';
}

class RefusedNameCharacter : public ::testing::TestWithParam<NameCase> {};

TEST_P(RefusedNameCharacter, IsFoundInEveryLevelButADrivesColon)
{
    EXPECT_EQ(path_text::FindRefusedNameCharacter(GetParam().path), GetParam().refusedAt);
}

constexpr std::size_t kUsable = std::string::npos;

// The numbers are indexes from 0: in /x/a:b.eez the colon is at 4. A colon at index 1 passes after
// a letter, as in d:pilot.eez, but not after a digit, as in 1:x. The string with the NUL is given
// its length 3, since a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedNameCharacter,
    ::testing::Values(NameCase{"pilot.eez", kUsable}, NameCase{"/home/ą ę/pilot 2.eez", kUsable},
                      NameCase{"C:\\piloty\\a.eez", kUsable}, NameCase{"d:pilot.eez", kUsable},
                      NameCase{"", kUsable}, NameCase{"*.eep", 0}, NameCase{"*", 0}, NameCase{"a?.eez", 1},
                      NameCase{"a<b", 1}, NameCase{"a>b", 1}, NameCase{"/x/a:b.eez", 4}, NameCase{"a\"b", 1},
                      NameCase{"a|b", 1}, NameCase{"out*/a.eez", 3}, NameCase{"C:\\a:b", 4},
                      NameCase{"1:x", 1}, NameCase{"a\tb", 1}, NameCase{"a\nb", 1},
                      NameCase{std::string("a\0b", 3), 1}, NameCase{"a\x1f", 1}));

// Both strings start empty, so the first call fills them from its folder and image; the second
// finds them set and changes neither, although it brings another folder. The rule can therefore be
// applied for image after image.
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
