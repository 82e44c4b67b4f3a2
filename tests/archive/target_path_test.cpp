// Records are written only inside the target folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>

#include "archive_test_support.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"
#include "zun/archive/target_path.h"

namespace zun::test {
namespace {

using Reason = target_path::UnsafeReason;

struct StoredTextCase {
    std::string text;
    std::optional<Reason> reason;  // nothing: safe
};
void PrintTo(const StoredTextCase& value, std::ostream* out)
{
    *out << '"' << ShownBytes(value.text) << (value.reason ? "\" unsafe" : "\" safe");
}

class StoredText : public ::testing::TestWithParam<StoredTextCase> {};

TEST_P(StoredText, IsSafeOnlyInsideTheTarget)
{
    EXPECT_EQ(target_path::IsSafeStoredText(GetParam().text), !GetParam().reason) << GetParam().text;
    EXPECT_EQ(target_path::UnsafeReasonOf(GetParam().text), GetParam().reason) << GetParam().text;
}

constexpr std::optional<Reason> kSafe;
constexpr Reason kOutside = Reason::OutsideTarget;
constexpr Reason kHidden = Reason::HiddenName;
constexpr Reason kUnusable = Reason::UnusableName;

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredText,
    ::testing::Values(StoredTextCase{"", kSafe}, StoredTextCase{"sub\\", kSafe},
                      StoredTextCase{"sub\\deeper\\", kSafe}, StoredTextCase{"a.eep", kSafe},
                      StoredTextCase{"a..", kSafe}, StoredTextCase{"a.b\\c.eep", kSafe},
                      StoredTextCase{"..a.eep", kHidden}, StoredTextCase{"sub\\.hidden\\", kHidden},
                      StoredTextCase{".bashrc", kHidden}, StoredTextCase{".config\\autostart\\", kHidden},
                      StoredTextCase{"sub\\.git", kHidden}, StoredTextCase{"ab:c.eep", kSafe},
                      StoredTextCase{"x:y.eep", kOutside}, StoredTextCase{"\\abs\\", kOutside},
                      StoredTextCase{"\\\\server\\share\\", kOutside}, StoredTextCase{"C:\\", kOutside},
                      StoredTextCase{"c:x.eep", kOutside}, StoredTextCase{"..", kOutside},
                      StoredTextCase{"..\\", kOutside}, StoredTextCase{"sub\\..\\", kOutside},
                      StoredTextCase{"sub\\..", kOutside}, StoredTextCase{".", kHidden},
                      StoredTextCase{".\\", kHidden}, StoredTextCase{"sub\\.\\", kHidden},
                      StoredTextCase{"a/b.eep", kUnusable}, StoredTextCase{"/etc\\", kOutside},
                      StoredTextCase{"a/../b", kOutside}, StoredTextCase{".x/y", kUnusable},
                      StoredTextCase{std::string("a\0b.eep", 7), kUnusable}));

TEST(TargetPath, UnsafeRecordsAreSkippedWholeAndTheRestUnpacked)
{
    TempFolder sandbox;
    const std::string target = sandbox / "target";
    std::string package;
    const std::vector<RawRecord> unsafe = {
        GoodRecord("..\\", "evil1.eep", "x"),
        GoodRecord("\\abs\\", "evil2.eep", "x"),
        GoodRecord("C:\\", "evil3.eep", "x"),
        GoodRecord("", "..\\evil4.eep", "x"),
        GoodRecord("", "sub/evil5.eep", "x"),
        GoodRecord("", "/tmp/evil6.eep", "x"),
        GoodRecord("sub\\..\\..\\", "evil7.eep", "x"),
        GoodRecord(".\\", "evil8.eep", "x"),
        GoodRecord("", std::string("evil9.eep\0x", 11), "x"),
        GoodRecord("", "..", "x"),
        GoodRecord("a/..\\", "evil10.eep", "x"),
        GoodRecord("", "C:evil11.eep", "x"),
        // Hidden names: start-up files of a home folder.
        GoodRecord("", ".bashrc", "evil12"),
        GoodRecord("", ".profile", "evil13"),
        GoodRecord(".config\\autostart\\", "x.desktop", "evil14"),
        GoodRecord("in\\.hidden\\", "evil15.eep", "x"),
        GoodRecord("", "in\\.evil16.eep", "x"),
    };
    std::set<std::string> expected;
    for (std::size_t i = 0; i < unsafe.size(); ++i) {
        package += RecordBytes(unsafe[i]);
        const std::string name = "good" + std::to_string(i) + ".eep";
        package += RecordBytes(GoodRecord("in\\", name, name));
        expected.insert("in/" + name);
    }
    expected.insert("in/");
    WriteFile(sandbox / "p.eez", package);
    TJvZlibMultiple archiver;
    EventLog log;
    log.Attach(archiver);

    archiver.UnpackFile(sandbox / "p.eez", target, true, true);

    EXPECT_EQ(TreeOf(target), expected);
    EXPECT_EQ(TreeOf(sandbox.Path()).size(), expected.size() + 2);  // target/ and p.eez besides
    EXPECT_EQ(ReadFile(target + "/in/good3.eep"), "good3.eep");
    for (const auto& line : log.lines)
        EXPECT_EQ(line.find("evil"), std::string::npos) << line;
    EXPECT_FALSE(Exists("/tmp/evil6.eep"));
    EXPECT_EQ(archiver.Skipped.outsideTarget, 9u);
    EXPECT_EQ(archiver.Skipped.hiddenName, 6u);
    EXPECT_EQ(archiver.Skipped.unusableName, 2u);
    EXPECT_EQ(
        SkippedRecordsText(archiver.Skipped),
        "17 records skipped: 9 outside the target folder, 6 hidden names, 2 names holding \"/\" or NUL");
}

TEST(TargetPath, SkippedRecordsAreCountedForTheLastUnpackingAlone)
{
    TempFolder folder;
    WriteFile(folder / "hostile.eez",
              PackageBytes({GoodRecord("", ".bashrc", "x"), GoodRecord("", "a.eep", "a")}));
    WriteFile(folder / "good.eez", PackageBytes({GoodRecord("", "b.eep", "b")}));
    TJvZlibMultiple archiver;

    archiver.UnpackFile(folder / "hostile.eez", folder / "out", true, true);
    EXPECT_EQ(SkippedRecordsText(archiver.Skipped), "1 record skipped: 1 hidden name");
    archiver.UnpackFile(folder / "good.eez", folder / "out", true, true);
    EXPECT_EQ(archiver.Skipped.Total(), 0u);
    EXPECT_EQ(SkippedRecordsText(archiver.Skipped), "");
}

// A symbolic link that already stands inside the target never leads a record outside it. A link
// in place of a folder level is no folder of the target: the unpacking stops with an error naming
// the file ("Not a directory"). A link in place of the file itself is replaced by the file, while
// what it pointed at stays as it was.
TEST(TargetPath, StoredDelimitersBecomeHostFolders)
{
    TempFolder folder;
    WriteFile(folder / "p.eez", RecordBytes(GoodRecord("sub\\deeper", "a.eep", "a")));
    TJvZlibMultiple archiver;

    archiver.UnpackFile(folder / "p.eez", folder / "out", true, true);

    EXPECT_EQ(ReadFile(folder / "out/sub/deeper/a.eep"), "a");
    EXPECT_EQ(archiver.ResultFileName, folder / "out/sub/deeper/a.eep");
}

TEST(TargetPath, WithoutStoredPathsFilesLandInTheTargetButFoldersAreStillMade)
{
    TempFolder folder;
    WriteFile(folder / "p.eez", RecordBytes(GoodRecord("sub\\deeper\\", "a.eep", "a")));
    TJvZlibMultiple archiver;

    archiver.UnpackFile(folder / "p.eez", folder / "out", true, false);

    EXPECT_EQ(TreeOf(folder / "out"), (std::set<std::string>{"a.eep", "sub/", "sub/deeper/"}));
}

TEST(TargetPath, NamesAreReadInTheCodePage)
{
    TempFolder folder;
    WriteFile(folder / "p.eez", RecordBytes(GoodRecord("\xB3\xF3\x64\x9F\\", "\xBF\xF3\xB3\xE6.eep", "x")));
    TJvZlibMultiple archiver;

    archiver.UnpackFile(folder / "p.eez", folder.Path(), true, true);

    EXPECT_EQ(ReadFile(folder / "łódź/żółć.eep"), "x");
}

TEST(TargetPath, PolishNamesSurviveARoundTrip)
{
    TempFolder source;
    WriteFile(source / "Łódź/Źdźbło żółwia.eep", "image");
    TempFolder target;
    TJvZlibMultiple packer;
    packer.PackFolderToFile(source.Path(), true, target / "p.eez");

    TJvZlibMultiple unpacker;
    unpacker.UnpackFile(target / "p.eez", target / "out", true, true);

    EXPECT_EQ(ReadFile(target / "out/Łódź/Źdźbło żółwia.eep"), "image");
}

// A target deeper than the 260 characters of Windows' plain names unpacks and packs like any other;
// the archive alone touches it, packing it back shows what was unpacked.
TEST(TargetPath, ATargetBeyondTwoHundredSixtyCharactersUnpacksAndPacks)
{
    TempFolder folder;
    std::string target = folder.Path();
    for (int level = 0; level < 6; ++level)
        target += "/" + std::string(50, static_cast<char>('a' + level));
    ASSERT_GT(target.size(), 300u);
    WriteFile(folder / "p.eez", RecordBytes(GoodRecord("sub\\", "a.eep", "deep")));
    TJvZlibMultiple archiver;

    archiver.UnpackFile(folder / "p.eez", target, true, true);

    const auto records = ParsePackage(ToString(archiver.PackFolderToStream(target, true).Bytes()));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].storedFolder, "sub\\");
    EXPECT_EQ(records[0].storedName, "a.eep");
    EXPECT_EQ(records[0].block, ZlibCompress("deep"));
}

TEST(TargetPath, BytesOutsideTheCodePageAreAnError)
{
    TempFolder folder;
    WriteFile(folder / "p.eez", RecordBytes(GoodRecord("", "a\x81.eep", "x")));
    TJvZlibMultiple archiver;

    try {
        archiver.UnpackFile(folder / "p.eez", folder.Path(), true, true);
        FAIL() << "no error";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The package holds the name \"a\\x81.eep\", which is not text in code page CP1250");
    }
}

}  // namespace
}  // namespace zun::test
