// The bytes a packing writes: the record layout, zlib blocks identical to zlib's own, progress
// in 1024-byte takes, and names in the package's code page.
#include <gtest/gtest.h>

#include "archive_test_support.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"

namespace zun::test {
namespace {

std::string PackToString(TJvZlibMultiple& archiver, const std::string& folder, bool recursive)
{
    return ToString(archiver.PackFolderToStream(folder, recursive).Bytes());
}

TEST(RecordWriter, ThreeByteImageGivesTheDocumentedRecord)
{
    TempFolder folder;
    WriteFile(folder / "a.eep", std::string("\x01\x02\x03", 3));
    TJvZlibMultiple archiver;

    const std::string package = PackToString(archiver, folder.Path(), false);

    const std::string block = ZlibCompress(std::string("\x01\x02\x03", 3));
    ASSERT_EQ(block.size(), 11u);
    const std::string expected = std::string("\x00\x05" "a.eep" "\x03\x00\x00\x00" "\x0B\x00\x00\x00", 15) + block;
    EXPECT_EQ(package, expected);
    EXPECT_EQ(package.substr(15, 2), "\x78\x9C");
}

class BlockSize : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BlockSize, BlockIsZlibsOwnStreamAndSizesAreRecorded)
{
    TempFolder folder;
    const std::string content = SampleContent(GetParam(), static_cast<unsigned>(GetParam()));
    WriteFile(folder / "x.pdf", content);
    TJvZlibMultiple archiver;

    const std::vector<ParsedRecord> records = ParsePackage(PackToString(archiver, folder.Path(), false));

    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].uncompressedSize, content.size());
    EXPECT_EQ(records[0].block, ZlibCompress(content));
    EXPECT_EQ(records[0].block.substr(0, 2), "\x78\x9C");
    if (content.empty()) {
        EXPECT_EQ(records[0].block.size(), 8u);
    }
}

// Around the 1024-byte take, the 64 KiB read and zlib's 32 KiB window.
INSTANTIATE_TEST_SUITE_P(Sizes, BlockSize,
                         ::testing::Values(0, 1, 1023, 1024, 1025, 1500, 32768, 65535, 65536, 65537, 300000));

struct ProgressCase {
    std::size_t size;
    std::vector<std::string> progress;
};

class PackingProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(PackingProgress, OneReportPerTakeAndOneForTheFinalEmptyRead)
{
    TempFolder folder;
    WriteFile(folder / "a.eep", SampleContent(GetParam().size));
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    archiver.PackFolderToStream(folder.Path(), false);

    std::vector<std::string> expected{"compressing " + folder.Path() + "/a.eep"};
    expected.insert(expected.end(), GetParam().progress.begin(), GetParam().progress.end());
    expected.push_back("compressed " + folder.Path() + "/a.eep");
    EXPECT_EQ(log.lines, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PackingProgress,
    ::testing::Values(ProgressCase{0, {"progress 0/0"}},
                      ProgressCase{1024, {"progress 1024/1024", "progress 1024/1024"}},
                      ProgressCase{1500, {"progress 1024/1500", "progress 1500/1500", "progress 1500/1500"}}));

TEST(RecordWriter, LargeFilesAreReportedInTakesOf1024Bytes)
{
    TempFolder folder;
    const std::size_t size = 150000;  // spans several of the writer's internal reads
    WriteFile(folder / "big.pdf", SampleContent(size));
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    archiver.PackFolderToStream(folder.Path(), false);

    std::vector<std::string> expected;
    for (std::size_t position = 1024; position < size; position += 1024)
        expected.push_back("progress " + std::to_string(position) + "/150000");
    expected.push_back("progress 150000/150000");
    expected.push_back("progress 150000/150000");
    const std::vector<std::string> progress(log.lines.begin() + 1, log.lines.end() - 1);
    EXPECT_EQ(progress, expected);
}

// Every report goes through the virtual NotifyProgress, so a derived archiver sees them all.
class CountingArchiver : public TJvZlibMultiple {
public:
    void NotifyProgress(std::int32_t Position, std::int32_t Total) override
    {
        reports.push_back(std::to_string(Position) + "/" + std::to_string(Total));
    }
    std::vector<std::string> reports;
};

TEST(RecordWriter, ProgressPassesThroughNotifyProgress)
{
    TempFolder folder;
    WriteFile(folder / "a.eep", SampleContent(2048));
    CountingArchiver archiver;

    archiver.PackFolderToStream(folder.Path(), false);

    EXPECT_EQ(archiver.reports, (std::vector<std::string>{"1024/2048", "2048/2048", "2048/2048"}));
}

TEST(RecordWriter, StoredFoldersFollowTheFolderLevels)
{
    TempFolder folder;
    WriteFile(folder / "sub/deeper/s.eep", "s");
    TJvZlibMultiple archiver;

    const auto records = ParsePackage(PackToString(archiver, folder.Path(), true));

    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].storedFolder, "sub\\deeper\\");
    EXPECT_EQ(records[0].storedName, "s.eep");
}

TEST(RecordWriter, WithoutStorePathsEveryFolderIsEmpty)
{
    TempFolder folder;
    WriteFile(folder / "sub/deeper/s.eep", "s");
    WriteFile(folder / "sub/t.pdf", "t");
    TJvZlibMultiple archiver;
    archiver.StorePaths = false;

    const auto records = ParsePackage(PackToString(archiver, folder.Path(), true));

    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records)
        EXPECT_EQ(record.storedFolder, "");
}

TEST(RecordWriter, SubfoldersAreNotEnteredWithoutRecursive)
{
    TempFolder folder;
    WriteFile(folder / "sub/s.eep", "s");
    WriteFile(folder / "top.eep", "t");
    TJvZlibMultiple archiver;

    const auto records = ParsePackage(PackToString(archiver, folder.Path(), false));

    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].storedName, "top.eep");
}

TEST(RecordWriter, PolishNamesAreStoredInCodePage1250)
{
    TempFolder folder;
    WriteFile(folder / "łódź/żółć.eep", "x");
    TJvZlibMultiple archiver;

    const auto records = ParsePackage(PackToString(archiver, folder.Path(), true));

    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].storedFolder, "\xB3\xF3\x64\x9F\\");
    EXPECT_EQ(records[0].storedName, "\xBF\xF3\xB3\xE6.eep");
}

struct UnstorableCase {
    const char* label;
    std::string relativePath;
    std::string reason;
};

class UnstorableName : public ::testing::TestWithParam<UnstorableCase> {};

TEST_P(UnstorableName, StopsPackingWithAnErrorNamingTheFile)
{
    TempFolder folder;
    WriteFile(folder / GetParam().relativePath, "x");
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    try {
        archiver.PackFolderToStream(folder.Path(), true);
        FAIL() << "packing went on";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot store the name of file \"" + folder.Path() + "/" +
                                                 GetParam().relativePath + "\" in a package: " + GetParam().reason);
    }
    EXPECT_TRUE(log.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, UnstorableName,
    ::testing::Values(
        UnstorableCase{"NotInCodePage", "日本.eep", "code page CP1250 cannot hold the name"},
        UnstorableCase{"FolderNotInCodePage", "日本/a.eep", "code page CP1250 cannot hold the name of its folder"},
        UnstorableCase{"NotUtf8", "\xFF\xFE.eep", "code page CP1250 cannot hold the name"},
        UnstorableCase{"Backslash", "a\\b.eep", "the name contains \"\\\""},
        UnstorableCase{"FolderTooLong", std::string(200, 'f') + "/" + std::string(60, 'g') + "/a.eep",
                       "its folder is longer than 255 bytes"}),
    LabelOf());

TEST(RecordWriter, TheCodePageIsASetting)
{
    TempFolder folder;
    WriteFile(folder / "ß.pdf", "x");
    TJvZlibMultiple archiver;
    archiver.CodePage = "CP1252";

    const auto records = ParsePackage(PackToString(archiver, folder.Path(), false));

    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].storedName, "\xDF.pdf");
}

TEST(RecordWriter, AnUnknownCodePageIsAnError)
{
    TempFolder folder;
    TJvZlibMultiple archiver;
    archiver.CodePage = "NO-SUCH-PAGE";

    EXPECT_THROW(archiver.PackFolderToStream(folder.Path(), false), ArchiveError);
}

}  // namespace
}  // namespace zun::test
