// zunprog pack / unpack / list on real folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "archive_test_support.h"
#include "command_run.h"
#include "zun/app/exit_status.h"
#include "zun/archive/archive_error.h"

namespace zun::test {
namespace {

TEST(ArchiveCommands, PackListAndUnpackRoundTrip)
{
    TempFolder folder;
    WriteFile(folder / "src/a.eep", "abc");
    WriteFile(folder / "src/sub/żółw.pdf", SampleContent(3000));

    const CommandRun pack = Call(cli::RunPackCommand, {folder / "src", folder / "p.eez", "--recursive"});
    ASSERT_EQ(pack.status, 0) << pack.err;
    EXPECT_EQ(pack.out, "zunprog: packed 2 files into " + folder.Path() + "/p.eez\n");

    const CommandRun list = Call(cli::RunListCommand, {folder / "p.eez"});
    ASSERT_EQ(list.status, 0) << list.err;
    std::set<std::string> lines;
    std::istringstream listed(list.out);
    for (std::string line; std::getline(listed, line);)
        lines.insert(line);
    const std::string pdfBlock = ZlibCompress(SampleContent(3000));
    EXPECT_EQ(lines,
              (std::set<std::string>{"\ta.eep\t3\t11",
                                     "sub\\\tżółw.pdf\t3000\t" + std::to_string(pdfBlock.size())}));

    const CommandRun unpack = Call(cli::RunUnpackCommand, {folder / "p.eez", folder / "out"});
    ASSERT_EQ(unpack.status, 0) << unpack.err;
    EXPECT_EQ(ReadFile(folder / "out/a.eep"), "abc");
    EXPECT_EQ(ReadFile(folder / "out/sub/żółw.pdf"), SampleContent(3000));
    EXPECT_NE(unpack.out.find("zunprog: unpacked 2 files into " + folder.Path() + "/out\n"),
              std::string::npos);
}

TEST(ArchiveCommands, StoredNamesAreListedWithTheirControlCharactersEscaped)
{
    TempFolder folder;
    // A name that would clear the screen and one that would fake a line of output of its own.
    WriteFile(
        folder / "p.eez",
        PackageBytes({GoodRecord("", "a\x1b[2Jb.eep", "a"), GoodRecord("d\r\\", "x\nzunprog: y.eep", "b")}));

    const CommandRun list = Call(cli::RunListCommand, {folder / "p.eez"});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out,
              "\ta\\x1B[2Jb.eep\t1\t9\n"
              "d\\x0D\\\tx\\x0Azunprog: y.eep\t1\t9\n");
}

TEST(ArchiveCommands, ArgumentsAreShownWithTheirControlCharactersEscaped)
{
    struct Case {
        const char* name;
        Command command;
        std::vector<std::string> args;
        int exitStatus;
        const char* shown;
    };
    TempFolder folder;
    const std::vector<Case> cases = {
        {"unknown option", cli::RunPackCommand, {folder.Path(), "-\x1b[2J"}, 64, "option -\\x1B[2J"},
        {"extra argument",
         cli::RunUnpackCommand,
         {"p.eez", "out",
          "x\x9b"
          "31m"},
         64,
         "argument x\\x9B31m"},
        {"8-bit control in a name",
         cli::RunListCommand,
         {folder
          / "x\x9b"
            "31m.eez"},
         66,
         "x\\x9B31m.eez"},
    };
    for (const auto& c : cases) {
        const CommandRun run = Call(c.command, c.args);
        EXPECT_EQ(run.status, c.exitStatus) << c.name;
        const std::string printed = run.out + run.err;
        std::istringstream lines(printed);
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(ShownText(line), line) << c.name;
        EXPECT_NE(printed.find(c.shown), std::string::npos) << c.name << ": " << ShownBytes(printed);
    }
}

// Hostile records are not unpacked, and the summary says so; the exit status stays 0.
TEST(ArchiveCommands, UnpackSaysHowManyRecordsWereSkippedAndWhy)
{
    TempFolder folder;
    WriteFile(folder / "p.eez",
              PackageBytes({GoodRecord("..\\", "a.eep", "x"), GoodRecord("", "good1.eep", "1"),
                            GoodRecord("\\abs\\", "b.eep", "x"), GoodRecord("C:\\", "c.eep", "x"),
                            GoodRecord(".config\\autostart\\", "x.desktop", "x"), GoodRecord("", "..", "x"),
                            GoodRecord("sub\\..\\..\\", "d.eep", "x"), GoodRecord("", ".bashrc", "x"),
                            GoodRecord("", "good2.pdf", "2")}));

    const CommandRun unpack = Call(cli::RunUnpackCommand, {folder / "p.eez", folder / "out"});

    EXPECT_EQ(unpack.status, 0) << unpack.err;
    EXPECT_EQ(TreeOf(folder / "out"), (std::set<std::string>{"good1.eep", "good2.pdf"}));
    EXPECT_NE(unpack.out.find("zunprog: unpacked 2 files into " + folder.Path()
                              + "/out (7 records skipped: 5 outside the target folder, 2 hidden names)\n"),
              std::string::npos)
        << unpack.out;
}

TEST(ArchiveCommands, UnpackDefaultsToThePackagesOwnFolder)
{
    TempFolder folder;
    WriteFile(folder / "pkg/p.eez", RecordBytes(GoodRecord("", "a.eep", "a")));

    const CommandRun unpack = Call(cli::RunUnpackCommand, {folder / "pkg/p.eez"});

    ASSERT_EQ(unpack.status, 0) << unpack.err;
    EXPECT_EQ(ReadFile(folder / "pkg/a.eep"), "a");
}

TEST(ArchiveCommands, PackWithoutNameNamesThePackageAfterTheImage)
{
    TempFolder folder;
    WriteFile(folder / "x.eep", "x");

    const CommandRun pack = Call(cli::RunPackCommand, {folder.Path()});

    ASSERT_EQ(pack.status, 0) << pack.err;
    EXPECT_TRUE(Exists(folder / "x.eez"));
}

struct FailureCase {
    const char* label;
    Command command;
    std::function<std::vector<std::string>(const TempFolder&)> args;
    int status;
    std::string errText;
};
void PrintTo(const FailureCase& value, std::ostream* out)
{
    *out << value.label;
}

class ArchiveCommandFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ArchiveCommandFailure, PrintsTheReasonAndFails)
{
    TempFolder folder;
    WriteFile(folder / "docs/a.pdf", "a");
    WriteFile(folder / "images/a.eep", "a");
    RawRecord damaged = GoodRecord("", "a.eep", "a");
    damaged.block.back() ^= 1;
    WriteFile(folder / "damaged.eez", RecordBytes(damaged));
    WriteFile(folder / "cut.eez", RecordBytes(GoodRecord("", "a.eep", "a")).substr(0, 9));

    const CommandRun run = Call(GetParam().command, GetParam().args(folder));

    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_NE(run.err.find(GetParam().errText), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveCommandFailure,
    ::testing::Values(
        FailureCase{"PackWithoutFolder", cli::RunPackCommand,
                    [](const TempFolder&) { return std::vector<std::string>{}; }, exit_status::kUsage,
                    "missing argument"},
        FailureCase{"PackUnknownOption", cli::RunPackCommand,
                    [](const TempFolder& f) {
                        return std::vector<std::string>{f.Path(), "--fast"};
                    },
                    exit_status::kUsage, "unknown option --fast"},
        FailureCase{"PackMissingFolder", cli::RunPackCommand,
                    [](const TempFolder& f) { return std::vector<std::string>{f / "none"}; },
                    exit_status::kNoInput, "does not exist"},
        FailureCase{"PackNothingToName", cli::RunPackCommand,
                    [](const TempFolder& f) { return std::vector<std::string>{f / "docs"}; },
                    exit_status::kNoInput, "W podanym katalogu brak plików *.eep i *.pdf do spakowania!!!"},
        FailureCase{"PackIntoMissingFolder", cli::RunPackCommand,
                    [](const TempFolder& f) {
                        return std::vector<std::string>{f / "images", f / "no/p.eez"};
                    },
                    exit_status::kCannotCreate, "Cannot create file"},
        FailureCase{"UnpackMissingPackage", cli::RunUnpackCommand,
                    [](const TempFolder& f) { return std::vector<std::string>{f / "none.eez"}; },
                    exit_status::kNoInput, "Cannot open file"},
        FailureCase{"UnpackDamagedPackage", cli::RunUnpackCommand,
                    [](const TempFolder& f) {
                        return std::vector<std::string>{f / "damaged.eez", f / "out"};
                    },
                    exit_status::kDataError, "zlib returned: data error"},
        FailureCase{"UnpackRecursiveIsNoOption", cli::RunUnpackCommand,
                    [](const TempFolder& f) {
                        return std::vector<std::string>{f / "damaged.eez", "--recursive"};
                    },
                    exit_status::kUsage, "unknown option --recursive"},
        FailureCase{"ListCutPackage", cli::RunListCommand,
                    [](const TempFolder& f) { return std::vector<std::string>{f / "cut.eez"}; },
                    exit_status::kDataError, "Stream read error"},
        FailureCase{"ListTwoPackages", cli::RunListCommand,
                    [](const TempFolder& f) {
                        return std::vector<std::string>{f / "cut.eez", f / "damaged.eez"};
                    },
                    exit_status::kUsage, "unexpected argument"}),
    LabelOf());

}  // namespace
}  // namespace zun::test
