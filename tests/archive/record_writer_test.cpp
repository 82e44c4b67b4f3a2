// The bytes a packing writes: the record layout, zlib blocks identical to zlib's own, progress
// in 1024-byte takes, and names in the package's code page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "archive_test_support.h"
#include "record_writer_cases.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"

namespace zun::test {
namespace {

TEST(RecordWriter, ThreeByteImageGivesTheDocumentedRecord)
{
    TempFolder folder;
    WriteFile(folder / "a.eep", std::string("\x01\x02\x03", 3));
    TJvZlibMultiple archiver;

    const std::string package = PackToString(archiver, folder.Path(), false);

    // No folder, the name, UncompressedSize 3, CompressedSize 11, then zlib's level-6 stream:
    // header 78 9C, the fixed-Huffman deflate data, Adler-32 000D0007.
    const std::string expected("\x00"
                               "\x05"
                               "a.eep"
                               "\x03\x00\x00\x00"
                               "\x0B\x00\x00\x00"
                               "\x78\x9C"
                               "\x63\x64\x62\x06\x00"
                               "\x00\x0D\x00\x07",
                               26);
    EXPECT_EQ(package, expected);
}

TEST(RecordWriter, EmptyFileGivesTheEightByteStreamOfNoInput)
{
    TempFolder folder;
    WriteFile(folder / "e.pdf", "");
    TJvZlibMultiple archiver;

    const std::string package = PackToString(archiver, folder.Path(), false);

    const std::string expected("\x00"
                               "\x05"
                               "e.pdf"
                               "\x00\x00\x00\x00"
                               "\x08\x00\x00\x00"
                               "\x78\x9C\x03\x00\x00\x00\x00\x01",
                               23);
    EXPECT_EQ(package, expected);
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
}

// Around the 1024-byte take, the 64 KiB read and zlib's 32 KiB window.
INSTANTIATE_TEST_SUITE_P(Sizes, BlockSize,
                         ::testing::Values(0, 1, 1023, 1024, 1025, 1500, 32768, 65535, 65536, 65537, 300000));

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

INSTANTIATE_TEST_SUITE_P(Sizes, PackingProgress, ::testing::ValuesIn(ProgressCases()));

TEST(RecordWriter, LargeFilesAreReportedInTakesOf1024Bytes)
{
    TempFolder folder;
    const std::size_t size = 150000;  // spans several of the writer's internal reads
    WriteFile(folder / "big.pdf", SampleContent(size));
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    archiver.PackFolderToStream(folder.Path(), false);

    const std::vector<std::string> progress(log.lines.begin() + 1, log.lines.end() - 1);
    EXPECT_EQ(progress, ProgressReports(size));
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

// The records of a recursive packing follow a depth-first walk in the system's enumeration
// order: a sub-folder's records come where the sub-folder is listed, between the files around it.
// The sub-folder is made to stand between two files, so files-first or folders-last would show.
std::vector<std::string> DepthFirstOrder(const std::string& root, const std::string& relative)
{
    std::vector<std::string> order;
    for (const auto& name : EnumerationOrder(root + "/" + relative)) {
        if (std::filesystem::is_directory(root + "/" + relative + name)) {
            const auto inner = DepthFirstOrder(root, relative + name + "/");
            order.insert(order.end(), inner.begin(), inner.end());
        } else {
            order.push_back(relative + name);
        }
    }
    return order;
}

TEST(RecordWriter, RecursivePackingEntersEachSubfolderWhereItIsListed)
{
    TempFolder folder;
    WriteFile(folder / "sub/inner1.eep", "i");
    WriteFile(folder / "sub/deeper/inner2.pdf", "d");
    WriteFile(folder / "sub/inner3.eep", "j");
    // Files are added until the enumeration lists the sub-folder between two of them (names on both
    // sides of it, for systems that list in name order).
    auto listedBetweenFiles = [&] {
        const auto names = EnumerationOrder(folder.Path());
        const auto sub = std::find(names.begin(), names.end(), "sub");
        return sub != names.begin() && sub + 1 != names.end();
    };
    for (int i = 0; i < 2 || (i < 64 && !listedBetweenFiles()); ++i)
        WriteFile(folder / ((i % 2 == 0 ? "a" : "top") + std::to_string(i) + ".eep"), "t");
    ASSERT_TRUE(listedBetweenFiles());
    TJvZlibMultiple archiver;

    const auto records = ParsePackage(PackToString(archiver, folder.Path(), true));

    std::vector<std::string> packed;
    for (const auto& record : records) {
        std::string path = record.storedFolder + record.storedName;
        std::replace(path.begin(), path.end(), '\\', '/');
        packed.push_back(path);
    }
    EXPECT_EQ(packed, DepthFirstOrder(folder.Path(), ""));
}

struct StoredCase {
    const char* label;
    std::string relativePath;
    std::string codePage;
    std::string storedFolder;
    std::string storedName;
};
void PrintTo(const StoredCase& value, std::ostream* out)
{
    *out << value.label;
}

class StoredAs : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredAs, FolderLevelsEndWithABackslashAndNamesAreInTheCodePage)
{
    TempFolder folder;
    WriteFile(folder / GetParam().relativePath, "x");
    TJvZlibMultiple archiver;
    archiver.CodePage = GetParam().codePage;

    const auto records = ParsePackage(PackToString(archiver, folder.Path(), true));

    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].storedFolder, GetParam().storedFolder);
    EXPECT_EQ(records[0].storedName, GetParam().storedName);
}

INSTANTIATE_TEST_SUITE_P(
    Names, StoredAs,
    ::testing::Values(StoredCase{"TopLevel", "a.eep", "CP1250", "", "a.eep"},
                      StoredCase{"FolderLevels", "sub/deeper/s.eep", "CP1250", "sub\\deeper\\", "s.eep"},
                      StoredCase{"PolishInCodePage1250", "łódź/żółć.eep", "CP1250", "\xB3\xF3\x64\x9F\\",
                                 "\xBF\xF3\xB3\xE6.eep"},
                      StoredCase{"CodePageIsASetting", "ß.pdf", "CP1252", "", "\xDF.pdf"}),
    LabelOf());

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
        EXPECT_EQ(std::string(error.what()),
                  "Cannot store the name of file \"" + folder.Path() + "/" + GetParam().relativePath
                      + "\" in a package: " + GetParam().reason);
    }
    EXPECT_TRUE(log.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, UnstorableName,
    ::testing::Values(UnstorableCase{"NotInCodePage", "日本.eep", "code page CP1250 cannot hold the name"},
                      UnstorableCase{"FolderNotInCodePage", "日本/a.eep",
                                     "code page CP1250 cannot hold the name of its folder"},
                      UnstorableCase{"FolderTooLong",
                                     std::string(200, 'f') + "/" + std::string(60, 'g') + "/a.eep",
                                     "its folder is longer than 255 bytes"}),
    LabelOf());

TEST(RecordWriter, AnUnknownCodePageIsAnError)
{
    TempFolder folder;
    TJvZlibMultiple archiver;
    archiver.CodePage = "NO-SUCH-PAGE";

    EXPECT_THROW(archiver.PackFolderToStream(folder.Path(), false), ArchiveError);
}

}  // namespace
}  // namespace zun::test
