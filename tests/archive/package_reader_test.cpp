// Walking packages: round trips, progress while unpacking, and every kind of damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "archive_test_support.h"
#include "host_rules.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"

namespace zun::test {
namespace {

// Builds the package straight from records instead of packing a folder, so a test can store sizes
// and blocks that a packing would not write.
void WritePackage(const std::string& path, const std::vector<RawRecord>& records)
{
    WriteFile(path, PackageBytes(records));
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
    // A second folder keeps pack.eez out of the packed tree, so the source listing can serve as
    // the expectation, less the ignored file.
    TempFolder target;
    TJvZlibMultiple packer;
    packer.PackFolderToFile(source.Path(), true, target / "pack.eez");

    TJvZlibMultiple unpacker;
    unpacker.UnpackFile(target / "pack.eez", target / "out", true, true);

    // Folder entries end in a slash and stay in the expectation, so sub/ and sub/deeper/ must be
    // made again too; the loop below skips them, as they have no content to read.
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
    const auto content = [](int i) {
        // Length and seed both follow i, from 100 bytes for record 0 to 499 for record 399, so a
        // file given another record's bytes is noticed.
        return SampleContent(100 + static_cast<std::size_t>(i), static_cast<unsigned>(i));
    };
    std::vector<RawRecord> records;
    for (int i = 0; i < 400; ++i)
        records.push_back(GoodRecord("", "r" + std::to_string(i) + ".eep", content(i)));
    // A large block after the small ones, in a stored folder written with a backslash, which
    // becomes out/big/ on disk. The record last.eep behind it shows that reading goes on at the
    // right byte.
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

// A package of no bytes holds no records, which is valid: completed is still raised, but neither
// the target folder nor a result name comes into being.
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

// No content is not the same as a compressed size of 0, which CompressedSizeZero below expects to
// be refused: the block here still holds a complete zlib stream.
TEST(PackageReader, ZeroByteRecordUnpacksToAnEmptyFile)
{
    TempFolder folder;
    WritePackage(folder / "p.eez", {GoodRecord("", "zero.eep", "")});
    TJvZlibMultiple archiver;

    archiver.UnpackFile(folder / "p.eez", folder.Path(), true, true);

    EXPECT_EQ(ReadFile(folder / "zero.eep"), "");
}

class UnpackingProgress : public ::testing::TestWithParam<ProgressCase> {};

// The log is compared whole, which fixes the order: decompressing, the progress reports,
// decompressed with the byte count, then completed.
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

INSTANTIATE_TEST_SUITE_P(Sizes, UnpackingProgress, ::testing::ValuesIn(ProgressCases()));

TEST(PackageReader, LargeFilesAreReportedInTakesOf1024Bytes)
{
    TempFolder folder;
    const std::size_t size = 600000;  // spans several of the reader's internal output buffers
    WritePackage(folder / "p.eez", {GoodRecord("", "big.pdf", SampleContent(size))});
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    archiver.UnpackFile(folder / "p.eez", folder.Path(), true, true);

    // Drops decompressing at the front and the two closing events. For 600000 bytes that leaves
    // 585 full takes of 1024, one of the remaining 960 and the report for the final empty take.
    const std::vector<std::string> progress(log.lines.begin() + 1, log.lines.end() - 2);
    EXPECT_EQ(progress, ProgressReports(size));
}

TEST(PackageReader, UncompressedSizeIsOnlyTheProgressTotal)
{
    // A total beyond the signed 32-bit progress values is shown as the largest one, not as a
    // negative number.
    const std::vector<std::pair<std::uint32_t, std::string>> totals = {
        {7u, "progress 3/7"}, {0xFFFFFFFFu, "progress 3/2147483647"}};
    // The record holds 3 bytes whatever size it claims, so the file and the closing event must
    // follow the data. A reader that sized its output by the claim would fail here.
    for (const auto& [uncompressedSize, progress] : totals) {
        TempFolder folder;
        RawRecord record = GoodRecord("", "a.eep", "abc");
        record.uncompressedSize = uncompressedSize;
        WritePackage(folder / "p.eez", {record});
        TJvZlibMultiple archiver;
        EventLog log;
        log.Attach(archiver);

        archiver.UnpackFile(folder / "p.eez", folder.Path(), true, true);

        EXPECT_EQ(ReadFile(folder / "a.eep"), "abc");
        EXPECT_EQ(log.lines.at(1), progress);
        EXPECT_EQ(log.lines.at(3), "decompressed " + folder.Path() + "/a.eep 3");
    }
}

TEST(PackageReader, BytesAfterTheEndOfAStreamAreIgnored)
{
    TempFolder folder;
    RawRecord longer = GoodRecord("", "a.eep", "content of a");
    // The block grows past the end of its zlib stream. Finding b.eep intact shows that the next
    // record is looked for at the end of the block and not where the stream ended.
    longer.block += "trailing bytes inside the block";
    WritePackage(folder / "p.eez", {longer, GoodRecord("", "b.eep", "content of b")});
    TJvZlibMultiple archiver;

    archiver.UnpackFile(folder / "p.eez", folder.Path(), true, true);

    EXPECT_EQ(ReadFile(folder / "a.eep"), "content of a");
    EXPECT_EQ(ReadFile(folder / "b.eep"), "content of b");
}

TEST(PackageReader, UnpacksFromTheStreamsPosition)
{
    // Lies before the starting position, so skipped.eep in the target would mean that the stream
    // was rewound before reading.
    const std::string skipped = RecordBytes(GoodRecord("", "skipped.eep", "s"));
    MemoryStream package([&] {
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
    std::string expectedText;
};
void PrintTo(const DamageCase& value, std::ostream* out)
{
    *out << value.label;
}

std::string Cut(const std::string& bytes, std::size_t keep)
{
    return bytes.substr(0, keep);
}

// Its 5000 bytes must compress to more than 40, because the cases below cut the record at byte 40
// and overwrite the block up to there.
RawRecord Second(const std::string& content = SampleContent(5000, 9))
{
    return GoodRecord("", "second.eep", content);
}

// Damage made here sits in the compressed data, which the reader meets after the record's header
// has been read; the expected texts are therefore zlib's and not the read error.
RawRecord WithBlock(RawRecord record, const std::function<void(std::string&)>& change)
{
    change(record.block);
    return record;
}

// Changes the size field and leaves the block at its true length, so the header claims something
// the package does not hold.
RawRecord WithCompressedSize(RawRecord record, std::uint32_t size)
{
    record.compressedSize = size;
    return record;
}

class PackageDamage : public ::testing::TestWithParam<DamageCase> {};

// The good first record proves that files finished before the damage stay, and it also provides a
// log line for the last check to look at.
TEST_P(PackageDamage, StopsWithTheTextAndKeepsEarlierFiles)
{
    TempFolder folder;
    const std::string target = folder / "out";
    const std::string first = SampleContent(3000, 1);
    WriteFile(folder / "p.eez", RecordBytes(GoodRecord("", "first.eep", first)) + GetParam().damagedBytes());
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    try {
        archiver.UnpackFile(folder / "p.eez", target, true, true);
        FAIL() << "no error";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().expectedText);
    }
    EXPECT_EQ(ReadFile(target + "/first.eep"), first);
    // Neither the damaged record's file nor its temporary file is left.
    EXPECT_EQ(TreeOf(target), std::set<std::string>{"first.eep"});
    EXPECT_NE(log.lines.back(), "completed");
}

// The cuts at 5, 14 and 40 bytes fall in the name, the sizes and the block of a record called
// second.eep; another name length would move them. A size of 0 is refused like sizes beyond the
// package's end. From zlib, data error means contradictory bytes and buffer error means input that
// ran out: without its last 4 bytes, the Adler-32 checksum, a stream has given its whole content
// but still has not ended.
INSTANTIATE_TEST_SUITE_P(
    FailureTable, PackageDamage,
    ::testing::Values(
        DamageCase{"HeaderCutInName", [] { return Cut(RecordBytes(Second()), 5); }, "Stream read error"},
        DamageCase{"HeaderCutInSizes", [] { return Cut(RecordBytes(Second()), 14); }, "Stream read error"},
        DamageCase{"BlockCut", [] { return Cut(RecordBytes(Second()), 40); }, "Stream read error"},
        DamageCase{"CompressedSizeZero", [] { return RecordBytes(WithCompressedSize(Second(), 0)); },
                   "Stream read error"},
        DamageCase{"CompressedSize2Pow31",
                   [] { return RecordBytes(WithCompressedSize(Second(), 0x80000000u)); },
                   "Stream read error"},
        DamageCase{"CompressedSizeMax", [] { return RecordBytes(WithCompressedSize(Second(), 0xFFFFFFFFu)); },
                   "Stream read error"},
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
                           // Starts at 2 to keep the zlib header valid, so the failure comes from
                           // the deflate data: the low three bits of 0xFF announce a last block of
                           // type 3, which the format reserves.
                           for (std::size_t i = 2; i < 40; ++i)
                               b[i] = static_cast<char>(0xFF);
                       }));
                   },
                   "zlib returned: data error"},
        DamageCase{"BadAdler32",
                   [] { return RecordBytes(WithBlock(Second(), [](std::string& b) { b.back() ^= 0x01; })); },
                   "zlib returned: data error"},
        DamageCase{
            "BlockShorterThanItsStream",
            [] { return RecordBytes(WithBlock(Second(), [](std::string& b) { b.resize(b.size() - 4); })); },
            "zlib returned: buffer error"},
        DamageCase{
            "BlockCutMidStream",
            [] { return RecordBytes(WithBlock(Second(), [](std::string& b) { b.resize(b.size() / 2); })); },
            "zlib returned: buffer error"}),
    LabelOf());

// "Cannot create file": the record's file cannot be made where the package puts it. The files of
// earlier records stay, nothing of the failing record is left, and what stood in its way keeps
// its content.
struct CannotCreateCase {
    const char* label;
    std::function<void(const TempFolder&)> prepare;
    std::string target;  // the folder unpacked into, relative to the test folder
    RawRecord failing;  // follows a good record first.eep
    std::string failingPath;  // the file named in the error, relative to the test folder
    std::string reason;  // the system's text
    std::set<std::string> added;  // what the unpacking adds to the test folder, nothing else
    // Set where a read-only file is the obstacle; the test is skipped when the process may replace
    // such a file.
    bool needsPermissions = false;
    // Set where the obstacle is a POSIX limit on the bytes in a name.
    bool posixOnly = false;
};
void PrintTo(const CannotCreateCase& value, std::ostream* out)
{
    *out << value.label;
}

// Maps path to content for regular files, passing over folders, so that a later comparison can
// tell a changed file from an untouched one.
std::map<std::string, std::string> FilesOf(const std::string& root)
{
    std::map<std::string, std::string> files;
    for (const auto& path : TreeOf(root))
        if (std::filesystem::is_regular_file(root + "/" + path))
            files[path] = ReadFile(root + "/" + path);
    return files;
}

class CannotCreate : public ::testing::TestWithParam<CannotCreateCase> {};

TEST_P(CannotCreate, StopsWithTheTextAndLeavesWhatWasThere)
{
    if (GetParam().needsPermissions && !ReadOnlyFilesStopThisProcess())
        GTEST_SKIP() << "the superuser may write read-only files";
    if (GetParam().posixOnly && !kPosixHost)
        GTEST_SKIP() << "the name fits on this host";
    TempFolder folder;
    GetParam().prepare(folder);
    WritePackage(folder / "p.eez", {GoodRecord("", "first.eep", "1"), GetParam().failing});
    // Both snapshots come after prepare and the writing of p.eez, so the obstacle and the package
    // count as what was there. The tree afterwards must be that listing plus added: a temporary
    // file, an unexpected folder or a deleted file would show.
    const std::map<std::string, std::string> filesBefore = FilesOf(folder.Path());
    std::set<std::string> expectedTree = TreeOf(folder.Path());
    expectedTree.insert(GetParam().added.begin(), GetParam().added.end());
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    try {
        archiver.UnpackFile(folder / "p.eez", folder / GetParam().target, true, true);
        FAIL() << "no error";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file \"" + (folder / GetParam().failingPath) + "\". " + GetParam().reason);
    }
    EXPECT_EQ(TreeOf(folder.Path()), expectedTree);
    for (const auto& [path, content] : filesBefore)
        EXPECT_EQ(ReadFile(folder / path), content) << path;
    EXPECT_NE(log.lines.back(), "completed");
}

// Repeats a whole string, since std::string's own repeating constructor takes one char and ł is
// two bytes in UTF-8.
std::string Repeated(const std::string& text, std::size_t count)
{
    std::string result;
    for (std::size_t i = 0; i < count; ++i)
        result += text;
    return result;
}

// Needed for cases without an obstacle to set up: the test calls prepare without a check, and an
// empty std::function would throw.
void Nothing(const TempFolder&) {}

// The added sets follow from prepare: where it already made out/, just out/first.eep is new, and
// with blocker as a file even the first record fails and adds nothing. In the last case the stored
// name is 204 bytes, but its 200 letters take two bytes each in UTF-8, giving 404 and passing the
// 255-byte limit, while a host that counts characters takes it.
INSTANTIATE_TEST_SUITE_P(
    FailureTable, CannotCreate,
    ::testing::Values(CannotCreateCase{"ReadOnlyFile",
                                       [](const TempFolder& f) {
                                           // Written first and then made read-only. On POSIX a
                                           // rename over a file needs write access to the folder
                                           // and not to the file, so the refusal has to come from
                                           // a test of a.eep itself.
                                           WriteFile(f / "out/a.eep", "former");
                                           std::filesystem::permissions(f / "out/a.eep",
                                                                        std::filesystem::perms::owner_read);
                                       },
                                       "out",
                                       GoodRecord("", "a.eep", "new"),
                                       "out/a.eep",
                                       "Permission denied",
                                       {"out/first.eep"},
                                       true},
                      CannotCreateCase{
                          "TargetIsAnExistingFolder",
                          [](const TempFolder& f) { WriteFile(f / "out/a.eep/inside.pdf", "kept"); },
                          "out",
                          GoodRecord("", "a.eep", "new"),
                          "out/a.eep",
                          "Is a directory",
                          {"out/first.eep"}},
                      CannotCreateCase{"StoredFolderIsAFile",
                                       [](const TempFolder& f) { WriteFile(f / "out/sub", "in the way"); },
                                       "out",
                                       GoodRecord("sub\\", "a.eep", "new"),
                                       "out/sub/a.eep",
                                       "Not a directory",
                                       {"out/first.eep"}},
                      CannotCreateCase{"TargetFolderRunsThroughAFile",
                                       [](const TempFolder& f) { WriteFile(f / "blocker", "in the way"); },
                                       "blocker/out",
                                       GoodRecord("", "a.eep", "new"),
                                       "blocker/out/first.eep",
                                       "Not a directory",
                                       {}},
                      CannotCreateCase{"NameTooLongForThisHost",
                                       Nothing,
                                       "out",
                                       GoodRecord("", std::string(200, '\xB3') + ".eep", "new"),
                                       "out/" + Repeated("ł", 200) + ".eep",
                                       "File name too long",
                                       {"out/", "out/first.eep"},
                                       false,
                                       true}),
    LabelOf());

TEST(PackageReader, NoTargetFolderAndNoStoredFolderCannotCreateADirectory)
{
    TempFolder folder;
    // Stays in place until the test ends: with an empty target the stored folder sub is resolved
    // against the working folder, which has to be the test folder for the checks.
    const WorkingFolder inside(folder.Path());
    WriteFile(folder / "p.eez",
              RecordBytes(GoodRecord("sub\\", "first.eep", "1"))
                  + RecordBytes(GoodRecord("", "second.eep", "2")));
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    try {
        archiver.UnpackFile(folder / "p.eez", "", true, true);
        FAIL() << "no error";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to create directory");
    }
    // A stored folder alone is a folder to create (here in the working folder); the record
    // without one fails before any event or file.
    EXPECT_EQ(ReadFile(folder / "sub/first.eep"), "1");
    EXPECT_EQ(TreeOf(folder.Path()), (std::set<std::string>{"p.eez", "sub/", "sub/first.eep"}));
    // The last event belongs to the first record, and its path is relative, without a slash in
    // front, as the target was empty. Nothing was raised for second.eep.
    EXPECT_EQ(log.lines.back(), "decompressed sub/first.eep 1");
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
void PrintTo(const MidFileCase& value, std::ostream* out)
{
    *out << value.label;
}

class FailingRecord : public ::testing::TestWithParam<MidFileCase> {};

TEST_P(FailingRecord, KeepsTheFormerFileAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    WriteFile(folder / "out/second.eep", "former content");
    // Large enough for many takes to be written before the damage is met. They must go elsewhere
    // than second.eep, whose former content has to survive.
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

// Cutting to three quarters makes the input run out. In BadAdler32 a checksum byte is changed,
// which shows only after the 400000 bytes have been decompressed, so even a complete file must not
// replace the former one until the checksum has passed.
INSTANTIATE_TEST_SUITE_P(
    Damage, FailingRecord,
    ::testing::Values(MidFileCase{"StreamCutShort", [](std::string& b) { b.resize(b.size() * 3 / 4); },
                                  "zlib returned: buffer error"},
                      MidFileCase{"CorruptMidFile",
                                  [](std::string& b) {
                                      // Damages 64 bytes from the middle on, leaving the header
                                      // and the first half intact so that earlier takes are still
                                      // reported.
                                      for (std::size_t i = b.size() / 2; i < b.size() / 2 + 64; ++i)
                                          b[i] = static_cast<char>(0xFF);
                                  },
                                  "zlib returned: data error"},
                      MidFileCase{"BadAdler32", [](std::string& b) { b[b.size() - 2] ^= 0x10; },
                                  "zlib returned: data error"}),
    LabelOf());

}  // namespace
}  // namespace zun::test
