// Symbolic links in and at the target folder (POSIX hosts).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "archive_test_support.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"

namespace zun::test {
namespace {

struct LinkInTargetCase {
    const char* label;
    std::string link;  // inside the target
    std::string pointsTo;  // relative to the test folder
    RawRecord record;  // unpacked after a good record first.eep
    std::string failingPath;  // relative to the target; empty when the record is unpacked
};
void PrintTo(const LinkInTargetCase& value, std::ostream* out)
{
    *out << value.label;
}

class LinkInTarget : public ::testing::TestWithParam<LinkInTargetCase> {};

TEST_P(LinkInTarget, NeverLeadsARecordOutside)
{
    const LinkInTargetCase& c = GetParam();
    TempFolder folder;
    WriteFile(folder / "outside/victim.eep", "kept");
    std::filesystem::create_directories(folder / "target/sub");
    WriteFile(folder / "target/sub/x.pdf", "x");
    std::filesystem::create_symlink(folder / c.pointsTo, folder / ("target/" + c.link));
    WriteFile(folder / "p.eez", RecordBytes(GoodRecord("", "first.eep", "1")) + RecordBytes(c.record));
    const std::set<std::string> outsideBefore = TreeOf(folder / "outside");
    TJvZlibMultiple archiver;

    try {
        archiver.UnpackFile(folder / "p.eez", folder / "target", true, true);
        EXPECT_EQ(c.failingPath, "") << "no error";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file \"" + (folder / "target/") + c.failingPath + "\". Not a directory");
    }
    EXPECT_EQ(TreeOf(folder / "outside"), outsideBefore);
    EXPECT_EQ(ReadFile(folder / "outside/victim.eep"), "kept");
    EXPECT_EQ(ReadFile(folder / "target/first.eep"), "1");
    if (c.failingPath.empty()) {
        EXPECT_FALSE(std::filesystem::is_symlink(folder / ("target/" + c.link)));
        EXPECT_EQ(ReadFile(folder / ("target/" + c.link)), "new");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkInTarget,
    ::testing::Values(
        LinkInTargetCase{"StoredFolderIsALink", "link", "outside", GoodRecord("link\\", "a.eep", "new"),
                         "link/a.eep"},
        LinkInTargetCase{"DeeperStoredFolderIsALink", "sub/link", "outside",
                         GoodRecord("sub\\link\\deeper\\", "a.eep", "new"), "sub/link/deeper/a.eep"},
        LinkInTargetCase{"StoredFolderIsALinkToAFile", "link", "outside/victim.eep",
                         GoodRecord("link\\", "a.eep", "new"), "link/a.eep"},
        LinkInTargetCase{"NameRunsThroughALink", "link", "outside", GoodRecord("", "link\\a.eep", "new"),
                         "link/a.eep"},
        LinkInTargetCase{"NameIsALinkToAFile", "a.eep", "outside/victim.eep", GoodRecord("", "a.eep", "new"),
                         ""},
        LinkInTargetCase{"NameIsALinkToNothing", "a.eep", "outside/made.eep", GoodRecord("", "a.eep", "new"),
                         ""},
        LinkInTargetCase{"NameIsALinkToAFolder", "a.eep", "outside", GoodRecord("", "a.eep", "new"), ""}),
    LabelOf());

// The target folder itself is the user's choice and may be reached through a link.
TEST(TargetPath, TheTargetFolderMayBeALink)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "real");
    std::filesystem::create_directory_symlink(folder / "real", folder / "alias");
    WriteFile(folder / "p.eez", RecordBytes(GoodRecord("sub\\", "a.eep", "a")));
    TJvZlibMultiple archiver;

    archiver.UnpackFile(folder / "p.eez", folder / "alias", true, true);

    EXPECT_EQ(ReadFile(folder / "real/sub/a.eep"), "a");
}

// A file named with terminal control sequences, then a folder of the same name: the file that
// cannot be created is named in the error with its control characters shown as \xNN, so the
// text cannot clear a terminal, set its title or paint a success of its own.
TEST(TargetPath, AStoredNameInAnErrorTextCarriesNoControlCharacter)
{
    TempFolder folder;
    const std::string name = "e\x1b]0;t\x07\x1b[2J\x1b[32m";
    WriteFile(folder / "p.eez",
              PackageBytes({GoodRecord("", name, "1"), GoodRecord(name + "\\", "a.eep", "2")}));
    TJvZlibMultiple archiver;

    try {
        archiver.UnpackFile(folder / "p.eez", folder / "target", true, true);
        ADD_FAILURE() << "no error";
    } catch (const ArchiveError& error) {
        const std::string text = error.what();
        EXPECT_EQ(text,
                  "Cannot create file \"" + (folder / "target/")
                      + "e\\x1B]0;t\\x07\\x1B[2J\\x1B[32m/a.eep\". Not a directory");
        EXPECT_EQ(std::count_if(text.begin(), text.end(), [](char c) { return c >= 0 && c < 0x20; }), 0);
    }
    EXPECT_EQ(ReadFile(folder / ("target/" + name)), "1");
}

}  // namespace
}  // namespace zun::test
