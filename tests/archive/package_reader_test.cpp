// Walking packages: round trips, progress while unpacking, and every kind of damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "archive_test_support.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"

namespace zun::test {
namespace {

void WritePackage(const std::string& path, const std::vector<RawRecord>& records, const std::string& tail = {})
{
    std::string bytes;
    for (const auto& record : records)
        bytes += RecordBytes(record);
    WriteFile(path, bytes + tail);
}

TEST(PackageReader, RoundTripGivesIdenticalFilesNamesAndFolders)
{
    TempFolder source;
    WriteFile(source / "a.eep", SampleContent(2048, 1));
    WriteFile(source / "empty.eep", "");
    WriteFile(source / "doc.pdf", SampleContent(150000, 2));
    WriteFile(source / "sub/s.eep", SampleContent(1500, 3));
    WriteFile(source / "sub/deeper/ąę ść.pdf", SampleContent(10, 4));
    WriteFile(source / "sub/ignored.txt", "not packed");
    TempFolder target;
    TJvZlibMultiple packer;
    packer.PackFolderToFile(source.Path(), true, target / "pack.eez");

    TJvZlibMultiple unpacker;
    unpacker.UnpackFile(target / "pack.eez", target / "out", true, true);

    std::set<std::string> expected = TreeOf(source.Path());
    expected.erase("sub/ignored.txt");
    EXPECT_EQ(TreeOf(target / "out"), expected);
    for (const auto& path : expected) {
        if (path.back() != '/') {
            EXPECT_EQ(ReadFile(target / ("out/" + path)), ReadFile(source / path)) << path;
        }
    }
}

TEST(PackageReader, ManySmallRecordsFromAFile)
{
    TempFolder folder;
    // Record fields of 400 small records straddle the file stream's read buffer many times.
    const auto content = [](int i) { return SampleContent(100 + static_cast<std::size_t>(i), static_cast<unsigned>(i)); };
    std::vector<RawRecord> records;
    for (int i = 0; i < 400; ++i)
        records.push_back(GoodRecord("", "r" + std::to_string(i) + ".eep", content(i)));
    records.push_back(GoodRecord("big\\", "big.pdf", SampleContent(70000)));
    records.push_back(GoodRecord("", "last.eep", "last"));
    WritePackage(folder / "p.eez", records);
    TJvZlibMultiple archiver;

    archiver.UnpackFile(folder / "p.eez", folder / "out", true, true);

    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(ReadFile(folder / ("out/r" + std::to_string(i) + ".eep")), content(i)) << i;
    EXPECT_EQ(ReadFile(folder / "out/big/big.pdf"), SampleContent(70000));
    EXPECT_EQ(ReadFile(folder / "out/last.eep"), "last");
}

TEST(PackageReader, EmptyPackageYieldsNothingAndCompletes)
{
    TempFolder folder;
    WriteFile(folder / "empty.eez", "");
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    archiver.UnpackFile(folder / "empty.eez", folder / "out", true, true);

    EXPECT_EQ(log.lines, std::vector<std::string>{"completed"});
    EXPECT_FALSE(Exists(folder / "out"));
    EXPECT_EQ(archiver.ResultFileName, "");
}

TEST(PackageReader, ZeroByteRecordUnpacksToAnEmptyFile)
{
    TempFolder folder;
    WritePackage(folder / "p.eez", {GoodRecord("", "zero.eep", "")});
    TJvZlibMultiple archiver;

    archiver.UnpackFile(folder / "p.eez", folder.Path(), true, true);

    EXPECT_EQ(ReadFile(folder / "zero.eep"), "");
}

struct ProgressCase {
    std::size_t size;
    std::vector<std::string> progress;
};

class UnpackingProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(UnpackingProgress, OneReportPerTakeWrittenAndOneForTheFinalEmptyTake)
{
    TempFolder folder;
    const std::string content = SampleContent(GetParam().size);
    WritePackage(folder / "p.eez", {GoodRecord("", "a.eep", content)});
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    archiver.UnpackFile(folder / "p.eez", folder / "out", true, true);

    const std::string target = folder / "out/a.eep";
    std::vector<std::string> expected{"decompressing " + target};
    expected.insert(expected.end(), GetParam().progress.begin(), GetParam().progress.end());
    expected.push_back("decompressed " + target + " " + std::to_string(content.size()));
    expected.push_back("completed");
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(ReadFile(target), content);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, UnpackingProgress,
    ::testing::Values(ProgressCase{0, {"progress 0/0"}},
                      ProgressCase{1024, {"progress 1024/1024", "progress 1024/1024"}},
                      ProgressCase{1500, {"progress 1024/1500", "progress 1500/1500", "progress 1500/1500"}}));

TEST(PackageReader, LargeFilesAreReportedInTakesOf1024Bytes)
{
    TempFolder folder;
    const std::size_t size = 600000;  // spans several of the reader's internal output buffers
    WritePackage(folder / "p.eez", {GoodRecord("", "big.pdf", SampleContent(size))});
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    archiver.UnpackFile(folder / "p.eez", folder.Path(), true, true);

    std::vector<std::string> expected;
    for (std::size_t position = 1024; position < size; position += 1024)
        expected.push_back("progress " + std::to_string(position) + "/600000");
    expected.push_back("progress 600000/600000");
    expected.push_back("progress 600000/600000");
    const std::vector<std::string> progress(log.lines.begin() + 1, log.lines.end() - 2);
    EXPECT_EQ(progress, expected);
}

TEST(PackageReader, UncompressedSizeIsOnlyTheProgressTotal)
{
    TempFolder folder;
    RawRecord record = GoodRecord("", "a.eep", "abc");
    record.uncompressedSize = 7;
    WritePackage(folder / "p.eez", {record});
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    archiver.UnpackFile(folder / "p.eez", folder.Path(), true, true);

    EXPECT_EQ(ReadFile(folder / "a.eep"), "abc");
    EXPECT_EQ(log.lines.at(1), "progress 3/7");
    EXPECT_EQ(log.lines.at(3), "decompressed " + folder.Path() + "/a.eep 3");
}

TEST(PackageReader, BytesAfterTheEndOfAStreamAreIgnored)
{
    TempFolder folder;
    RawRecord longer = GoodRecord("", "a.eep", "content of a");
    longer.block += "trailing bytes inside the block";
    WritePackage(folder / "p.eez", {longer, GoodRecord("", "b.eep", "content of b")});
    TJvZlibMultiple archiver;

    archiver.UnpackFile(folder / "p.eez", folder.Path(), true, true);

    EXPECT_EQ(ReadFile(folder / "a.eep"), "content of a");
    EXPECT_EQ(ReadFile(folder / "b.eep"), "content of b");
}

TEST(PackageReader, UnpacksFromTheStreamsPosition)
{
    const std::string skipped = RecordBytes(GoodRecord("", "skipped.eep", "s"));
    MemoryStream package(
        [&] {
            const std::string all = skipped + RecordBytes(GoodRecord("", "taken.eep", "t"));
            return std::vector<std::uint8_t>(all.begin(), all.end());
        }());
    package.Seek(skipped.size());
    TempFolder folder;
    TJvZlibMultiple archiver;

    archiver.UnpackStream(package, folder.Path(), true, true);

    EXPECT_EQ(TreeOf(folder.Path()), std::set<std::string>{"taken.eep"});
    EXPECT_EQ(archiver.ResultFileName, folder / "taken.eep");
}

// The failure table: a good first record, then a damaged one named second.eep.
struct DamageCase {
    const char* label;
    std::function<std::string()> damagedBytes;
    std::string expectedText;  // "%T" stands for the target folder
    std::function<void(const TempFolder&)> prepare = [](const TempFolder&) {};
};

std::string Cut(const std::string& bytes, std::size_t keep) { return bytes.substr(0, keep); }

RawRecord Second(const std::string& content = SampleContent(5000, 9))
{
    return GoodRecord("", "second.eep", content);
}

RawRecord WithBlock(RawRecord record, const std::function<void(std::string&)>& change)
{
    change(record.block);
    return record;
}

RawRecord WithCompressedSize(RawRecord record, std::uint32_t size)
{
    record.compressedSize = size;
    return record;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class PackageDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PackageDamage, StopsWithTheTextAndKeepsEarlierFiles)
{
    TempFolder folder;
    const std::string target = folder / "out";
    GetParam().prepare(folder);
    const std::string first = SampleContent(3000, 1);
    WriteFile(folder / "p.eez", RecordBytes(GoodRecord("", "first.eep", first)) + GetParam().damagedBytes());
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    try {
        archiver.UnpackFile(folder / "p.eez", target, true, true);
        FAIL() << "no error";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(std::string(error.what()), ReplaceAll(GetParam().expectedText, "%T", target));
    }
    EXPECT_EQ(ReadFile(target + "/first.eep"), first);
    EXPECT_FALSE(std::filesystem::is_regular_file(target + "/second.eep"));
    EXPECT_NE(log.lines.back(), "completed");
    for (const auto& entry : TreeOf(target))
        EXPECT_TRUE(entry == "first.eep" || entry == "sub" || entry == "second.eep/") << entry;
}

INSTANTIATE_TEST_SUITE_P(
    FailureTable, PackageDamage,
    ::testing::Values(
        DamageCase{"HeaderCutInName", [] { return Cut(RecordBytes(Second()), 5); }, "Stream read error"},
        DamageCase{"HeaderCutInSizes", [] { return Cut(RecordBytes(Second()), 14); }, "Stream read error"},
        DamageCase{"BlockCut", [] { return Cut(RecordBytes(Second()), 40); }, "Stream read error"},
        DamageCase{"CompressedSizeZero", [] { return RecordBytes(WithCompressedSize(Second(), 0)); },
                   "Stream read error"},
        DamageCase{"CompressedSize2Pow31",
                   [] { return RecordBytes(WithCompressedSize(Second(), 0x80000000u)); }, "Stream read error"},
        DamageCase{"CompressedSizeMax",
                   [] { return RecordBytes(WithCompressedSize(Second(), 0xFFFFFFFFu)); }, "Stream read error"},
        DamageCase{"CompressedSizePastTheEnd",
                   [] { return RecordBytes(WithCompressedSize(Second(), 100000)); }, "Stream read error"},
        DamageCase{"BadZlibHeader",
                   [] { return RecordBytes(WithBlock(Second(), [](std::string& b) { b[0] = 0x77; })); },
                   "zlib returned: data error"},
        DamageCase{"PresetDictionaryHeader",
                   [] { return RecordBytes(WithBlock(Second(), [](std::string& b) { b[1] = '\xBB'; })); },
                   "zlib returned: data error"},
        DamageCase{"CorruptDeflateData",
                   [] {
                       return RecordBytes(WithBlock(Second(), [](std::string& b) {
                           for (std::size_t i = 2; i < 40; ++i)
                               b[i] = static_cast<char>(0xFF);
                       }));
                   },
                   "zlib returned: data error"},
        DamageCase{"BadAdler32",
                   [] { return RecordBytes(WithBlock(Second(), [](std::string& b) { b.back() ^= 0x01; })); },
                   "zlib returned: data error"},
        DamageCase{"BlockShorterThanItsStream",
                   [] { return RecordBytes(WithBlock(Second(), [](std::string& b) { b.resize(b.size() - 4); })); },
                   "zlib returned: buffer error"},
        DamageCase{"BlockCutMidStream",
                   [] { return RecordBytes(WithBlock(Second(), [](std::string& b) { b.resize(b.size() / 2); })); },
                   "zlib returned: buffer error"},
        DamageCase{"FolderBlockedByAFile", [] { return RecordBytes(GoodRecord("sub\\", "second.eep", "x")); },
                   "Cannot create file \"%T/sub/second.eep\". Not a directory",
                   [](const TempFolder& f) { WriteFile(f / "out/sub", "a file where a folder should be"); }},
        DamageCase{"TargetIsAFolder", [] { return RecordBytes(Second("x")); },
                   "Cannot create file \"%T/second.eep\". Is a directory",
                   [](const TempFolder& f) { std::filesystem::create_directories(f / "out/second.eep"); }}),
    LabelOf());

TEST(PackageReader, NoTargetFolderAndNoStoredFolderCannotCreateADirectory)
{
    TempFolder folder;
    const WorkingFolder inside(folder.Path());
    WriteFile(folder / "p.eez", RecordBytes(GoodRecord("sub\\", "first.eep", "1")) +
                                    RecordBytes(GoodRecord("", "second.eep", "2")));
    TJvZlibMultiple archiver;

    try {
        archiver.UnpackFile(folder / "p.eez", "", true, true);
        FAIL() << "no error";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to create directory");
    }
    EXPECT_EQ(ReadFile(folder / "sub/first.eep"), "1");
    EXPECT_FALSE(Exists(folder / "second.eep"));
}

TEST(PackageReader, MissingPackageCannotBeOpened)
{
    TempFolder folder;
    TJvZlibMultiple archiver;

    try {
        archiver.UnpackFile(folder / "none.eez", folder.Path(), true, true);
        FAIL() << "no error";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file \"" + folder.Path() + "/none.eez\". No such file or directory");
    }
}

// A record that fails part-way leaves neither a half-written file nor a damaged former file.
struct MidFileCase {
    const char* label;
    std::function<void(std::string&)> damage;
    std::string expectedText;
};

class FailingRecord : public ::testing::TestWithParam<MidFileCase> {};

TEST_P(FailingRecord, KeepsTheFormerFileAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    WriteFile(folder / "out/second.eep", "former content");
    RawRecord damaged = GoodRecord("", "second.eep", SampleContent(400000, 5));
    GetParam().damage(damaged.block);
    WriteFile(folder / "p.eez", RecordBytes(GoodRecord("", "first.eep", "1")) + RecordBytes(damaged));
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    try {
        archiver.UnpackFile(folder / "p.eez", folder / "out", true, true);
        FAIL() << "no error";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().expectedText);
    }
    EXPECT_EQ(ReadFile(folder / "out/second.eep"), "former content");
    EXPECT_EQ(TreeOf(folder / "out"), (std::set<std::string>{"first.eep", "second.eep"}));
    // The damage came well after the first takes, which were reported as they were written.
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "progress 1024/400000"), log.lines.end());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, FailingRecord,
    ::testing::Values(MidFileCase{"StreamCutShort", [](std::string& b) { b.resize(b.size() * 3 / 4); },
                                  "zlib returned: buffer error"},
                      MidFileCase{"CorruptMidFile",
                                  [](std::string& b) {
                                      for (std::size_t i = b.size() / 2; i < b.size() / 2 + 64; ++i)
                                          b[i] = static_cast<char>(0xFF);
                                  },
                                  "zlib returned: data error"},
                      MidFileCase{"BadAdler32", [](std::string& b) { b[b.size() - 2] ^= 0x10; },
                                  "zlib returned: data error"}),
    LabelOf());

}  // namespace
}  // namespace zun::test
