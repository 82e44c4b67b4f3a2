// Writing the package file: a former package survives a failed packing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "archive_test_support.h"
#include "host_rules.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"

namespace zun::test {
namespace {

// Packing fails part-way through a folder that holds a.eep and a file that stops it.
struct PackingFailureCase {
    const char* label;
    std::function<void(const TempFolder&)> addStopper;  // puts the stopping file into src
    std::string expectedText;  // "%F" stands for the test folder
    std::string stopperName;  // must not appear in any event
    bool posixOnly = false;  // the stopper is a link only a POSIX host lets every user make
};
void PrintTo(const PackingFailureCase& value, std::ostream* out)
{
    *out << value.label;
}

class FailedPacking : public ::testing::TestWithParam<PackingFailureCase> {};

TEST_P(FailedPacking, LeavesTheFormerPackageByteIdenticalAndNoTemporaryFile)
{
    if (GetParam().posixOnly && !kPosixHost)
        GTEST_SKIP() << "no such stopper on this host";
    TempFolder folder;
    WriteFile(folder / "src/a.eep", "a");
    GetParam().addStopper(folder);
    const std::string former = RecordBytes(GoodRecord("", "old.eep", "old"));
    WriteFile(folder / "out/pack.eez", former);
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    try {
        archiver.PackFolderToFile(folder / "src", false, folder / "out/pack.eez");
        FAIL() << "no error";
    } catch (const ArchiveError& error) {
        std::string expected = GetParam().expectedText;
        expected.replace(expected.find("%F"), 2, folder.Path());
        EXPECT_EQ(std::string(error.what()), expected);
    }
    EXPECT_EQ(ReadFile(folder / "out/pack.eez"), former);
    EXPECT_EQ(TreeOf(folder / "out"), std::set<std::string>{"pack.eez"});
    for (const auto& line : log.lines)
        EXPECT_EQ(line.find(GetParam().stopperName), std::string::npos)
            << "the stopping file raised " << line;
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedPacking,
    ::testing::Values(
        // A link to nowhere is listed like a file but cannot be opened, as the superuser too.
        PackingFailureCase{
            "SourceCannotBeOpened",
            [](const TempFolder& f) { std::filesystem::create_symlink(f / "gone", f / "src/bad.eep"); },
            "Cannot open file \"%F/src/bad.eep\". No such file or directory", "bad.eep", true},
        PackingFailureCase{"NameOutsideTheCodePage",
                           [](const TempFolder& f) { WriteFile(f / "src/日本.pdf", "x"); },
                           "Cannot store the name of file \"%F/src/日本.pdf\" in a package: code page CP1250 "
                           "cannot hold the name",
                           "日本"}),
    LabelOf());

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

// The size of the hidden temporary files in a folder: the package while it is being written.
std::uintmax_t TemporaryBytes(const std::string& folder)
{
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder))) {
        if (entry.path().filename().u8string().rfind(".zun-", 0) == 0)
            bytes += entry.file_size();
    }
    return bytes;
}

// A package is not held in memory: each record goes into the package's temporary file as it is
// packed, so when a file's compression starts the records before it are on disk already.
TEST(PackageFile, RecordsReachThePackagesTemporaryFileWhileThePackingRuns)
{
    TempFolder folder;
    for (const char* name : {"a.eep", "b.pdf", "c.eep", "d.pdf"})
        WriteFile(folder / ("src/" + std::string(name)),
                  SampleContent(40000, static_cast<unsigned>(name[0])));
    TJvZlibMultiple archiver;
    std::vector<std::uintmax_t> written;
    archiver.OnCompressingFile = [&](TJvZlibMultiple&, const std::string&) {
        written.push_back(TemporaryBytes(folder / "out"));
    };
    WriteFile(folder / "out/pack.eez", "former");

    archiver.PackFolderToFile(folder / "src", false, folder / "out/pack.eez");

    const auto records = ParsePackage(ReadFile(folder / "out/pack.eez"));
    ASSERT_EQ(records.size(), 4u);
    ASSERT_EQ(written.size(), 4u);
    std::uintmax_t before = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(written[i], before) << "before record " << i;
        before += RecordBytes(GoodRecord(records[i].storedFolder, records[i].storedName,
                                         ReadFile(folder / ("src/" + records[i].storedName))))
                      .size();
    }
    EXPECT_EQ(TreeOf(folder / "out"), std::set<std::string>{"pack.eez"});
}

// Without a given name the package is named after the first image met, which may come after
// documents and lie in a subfolder: the records written meanwhile reach the package there.
TEST(PackageFile, APackageNamedLateInASubfolderHoldsEveryRecord)
{
    TempFolder folder;
    for (int i = 0; i < 6; ++i)
        WriteFile(folder / ("src/doc" + std::to_string(i) + ".pdf"),
                  SampleContent(3000, static_cast<unsigned>(i)));
    WriteFile(folder / "src/sub/image.eep", SampleContent(2048, 9));
    TJvZlibMultiple archiver;

    archiver.PackFolderToFile(folder / "src", true, "");

    EXPECT_EQ(archiver.ResultFileName, folder / "src/sub/image.eez");
    EXPECT_EQ(ReadFile(folder / "src/sub/image.eez"),
              ToString(TJvZlibMultiple().PackFolderToStream(folder / "src", true).Bytes()));
    EXPECT_EQ(TreeOf(folder / "src").size(), 9u) << "no temporary file is left";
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
