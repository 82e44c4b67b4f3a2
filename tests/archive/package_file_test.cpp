// Writing the package file: a former package survives a failed packing.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive_test_support.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"

namespace zun::test {
namespace {

TEST(PackageFile, AFailedPackingLeavesTheFormerPackageUntouched)
{
    TempFolder folder;
    WriteFile(folder / "src/a.eep", "a");
    // A link to nowhere is listed like a file but cannot be opened, as the superuser too.
    std::filesystem::create_symlink(folder / "gone", folder / "src/bad.eep");
    const std::string former = RecordBytes(GoodRecord("", "old.eep", "old"));
    WriteFile(folder / "out/pack.eez", former);
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    try {
        archiver.PackFolderToFile(folder / "src", false, folder / "out/pack.eez");
        FAIL() << "no error";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file \"" + folder.Path() + "/src/bad.eep\". No such file or directory");
    }
    EXPECT_EQ(ReadFile(folder / "out/pack.eez"), former);
    EXPECT_EQ(TreeOf(folder / "out"), std::set<std::string>{"pack.eez"});
    for (const auto& line : log.lines)
        EXPECT_EQ(line.find("bad.eep"), std::string::npos) << "an unopened file raises no event";
}

TEST(PackageFile, ASuccessfulPackingReplacesTheFormerPackage)
{
    TempFolder folder;
    WriteFile(folder / "src/a.eep", "a");
    WriteFile(folder / "out/pack.eez", "former");
    TJvZlibMultiple archiver;

    archiver.PackFolderToFile(folder / "src", false, folder / "out/pack.eez");

    EXPECT_EQ(ReadFile(folder / "out/pack.eez"), RecordBytes(GoodRecord("", "a.eep", "a")));
    EXPECT_EQ(TreeOf(folder / "out"), std::set<std::string>{"pack.eez"});
}

TEST(PackageFile, PackFolderToStreamReturnsThePackageAtItsStart)
{
    TempFolder folder;
    WriteFile(folder / "a.eep", "a");
    TJvZlibMultiple archiver;

    MemoryStream package = archiver.PackFolderToStream(folder.Path(), false);

    EXPECT_EQ(package.Position(), 0u);
    EXPECT_EQ(ToString(package.Bytes()), RecordBytes(GoodRecord("", "a.eep", "a")));
}

TEST(PackageFile, IgnoreExclusiveStillPacks)
{
    TempFolder folder;
    WriteFile(folder / "a.eep", "a");
    TJvZlibMultiple archiver;
    archiver.IgnoreExclusive = true;

    EXPECT_EQ(ToString(archiver.PackFolderToStream(folder.Path(), false).Bytes()),
              RecordBytes(GoodRecord("", "a.eep", "a")));
}

}  // namespace
}  // namespace zun::test
