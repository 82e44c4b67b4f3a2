// The archiver's events while unpacking, its flags, and its result name.
#include <gtest/gtest.h>

#include "archive_test_support.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"

namespace zun::test {
namespace {

TEST(ArchiverEvents, AWithheldFileIsDecompressedWithoutFileOrProgress)
{
    TempFolder folder;
    WriteFile(folder / "p.eez",
              PackageBytes({GoodRecord("", "a.eep", SampleContent(1500)),
                            GoodRecord("", "b.pdf", SampleContent(2000)), GoodRecord("", "c.eep", "c")}));
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);
    const std::string out = folder / "out";
    log.withheld.insert(out + "/b.pdf");

    archiver.UnpackFile(folder / "p.eez", out, true, true);

    EXPECT_EQ(
        log.lines,
        (std::vector<std::string>{
            "decompressing " + out + "/a.eep", "progress 1024/1500", "progress 1500/1500",
            "progress 1500/1500", "decompressed " + out + "/a.eep 1500", "decompressing " + out + "/b.pdf",
            "decompressed " + out + "/b.pdf 2000", "decompressing " + out + "/c.eep", "progress 1/1",
            "progress 1/1", "decompressed " + out + "/c.eep 1", "completed"}));
    EXPECT_EQ(TreeOf(out), (std::set<std::string>{"a.eep", "c.eep"}));
}

TEST(ArchiverEvents, WithoutOverwriteAnExistingFileIsSkippedSilentlyButStillNamed)
{
    TempFolder folder;
    WriteFile(folder / "out/a.eep", "former");
    WriteFile(folder / "p.eez", PackageBytes({GoodRecord("", "a.eep", "new")}));
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    archiver.UnpackFile(folder / "p.eez", folder / "out", false, true);

    EXPECT_EQ(log.lines, std::vector<std::string>{"completed"});
    EXPECT_EQ(ReadFile(folder / "out/a.eep"), "former");
    EXPECT_EQ(archiver.ResultFileName, folder / "out/a.eep");
}

TEST(ArchiverEvents, OverwriteReplacesAnExistingFile)
{
    TempFolder folder;
    WriteFile(folder / "out/a.eep", "former");
    WriteFile(folder / "p.eez", PackageBytes({GoodRecord("", "a.eep", "new")}));
    TJvZlibMultiple archiver;

    archiver.UnpackFile(folder / "p.eez", folder / "out", true, true);

    EXPECT_EQ(ReadFile(folder / "out/a.eep"), "new");
    EXPECT_EQ(TreeOf(folder / "out"), std::set<std::string>{"a.eep"});
}

struct ResultCase {
    const char* label;
    std::vector<std::string> names;
    std::string expected;  // relative to the target folder; empty for none
};
void PrintTo(const ResultCase& value, std::ostream* out)
{
    *out << value.label;
}

class ResultAfterUnpacking : public ::testing::TestWithParam<ResultCase> {};

TEST_P(ResultAfterUnpacking, NamesTheLastImageRecord)
{
    TempFolder folder;
    std::vector<RawRecord> records;
    for (const auto& name : GetParam().names)
        records.push_back(GoodRecord("", name, name));
    WriteFile(folder / "p.eez", PackageBytes(records));
    TJvZlibMultiple archiver;

    archiver.UnpackFile(folder / "p.eez", folder.Path(), true, true);

    EXPECT_EQ(archiver.ResultFileName, GetParam().expected.empty() ? "" : folder / GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Packages, ResultAfterUnpacking,
    ::testing::Values(ResultCase{"ImagesAndDocument", {"a.eep", "x.pdf", "b.eep"}, "b.eep"},
                      ResultCase{"DocumentsOnly", {"x.pdf", "y.pdf"}, ""},
                      ResultCase{"CapitalExtension", {"a.eep", "B.EEP"}, "a.eep"}),
    LabelOf());

TEST(ArchiverEvents, ResultFileNameKeepsTheLastImageBeforeAFailure)
{
    TempFolder folder;
    RawRecord damaged = GoodRecord("", "b.eep", "b");
    damaged.block.back() ^= 1;
    WriteFile(folder / "p.eez", PackageBytes({GoodRecord("", "a.eep", "a"), damaged}));
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    EXPECT_THROW(archiver.UnpackFile(folder / "p.eez", folder.Path(), true, true), ArchiveError);

    EXPECT_EQ(archiver.ResultFileName, folder / "b.eep");
    EXPECT_NE(log.lines.back(), "completed");
}

TEST(ArchiverEvents, PackingRaisesTheEventsPerFileInScanOrder)
{
    TempFolder folder;
    WriteFile(folder / "a.eep", "a");
    WriteFile(folder / "b.pdf", "b");
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    archiver.PackFolderToStream(folder.Path(), false);

    std::vector<std::string> expected;
    for (const auto& name : EnumerationOrder(folder.Path())) {
        expected.push_back("compressing " + folder.Path() + "/" + name);
        expected.push_back("progress 1/1");
        expected.push_back("progress 1/1");
        expected.push_back("compressed " + folder.Path() + "/" + name);
    }
    EXPECT_EQ(log.lines, expected);
}

}  // namespace
}  // namespace zun::test
