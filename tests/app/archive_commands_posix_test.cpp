// zunprog unpack on a POSIX host, where names may hold control characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "archive_test_support.h"
#include "command_run.h"
#include "user_process_posix.h"
#include "zun/app/exit_status.h"

namespace zun::test {
namespace {

// Unpacked names are shown with their control characters escaped, the files keep their names.
TEST(ArchiveCommands, UnpackedNamesAreShownWithTheirControlCharactersEscaped)
{
    TempFolder folder;
    // A name that would clear the screen and one that would fake a line of output of its own.
    WriteFile(
        folder / "p.eez",
        PackageBytes({GoodRecord("", "a\x1b[2Jb.eep", "a"), GoodRecord("d\r\\", "x\nzunprog: y.eep", "b")}));

    const CommandRun unpack = Call(cli::RunUnpackCommand, {folder / "p.eez", folder / "out"});
    ASSERT_EQ(unpack.status, 0) << unpack.err;
    EXPECT_EQ(ReadFile(folder / "out/a\x1b[2Jb.eep"), "a");
    EXPECT_EQ(unpack.out.find('\x1b'), std::string::npos) << unpack.out;
    EXPECT_EQ(unpack.out.find('\r'), std::string::npos) << unpack.out;
    EXPECT_NE(unpack.out.find("a\\x1B[2Jb.eep\n"), std::string::npos) << unpack.out;
    EXPECT_NE(unpack.out.find("d\\x0D/x\\x0Azunprog: y.eep\n"), std::string::npos) << unpack.out;
    // Three lines: the two files and the summary.
    EXPECT_EQ(std::count(unpack.out.begin(), unpack.out.end(), '\n'), 3) << unpack.out;
}

// pack --recursive over a subfolder the user cannot read: exit status 66 and the folder's name.
TEST(ArchiveCommands, PackingAnUnreadableSubfolderFailsWithNoInput)
{
    TempFolder folder;
    WriteFile(folder / "src/a.eep", "a");
    WriteFile(folder / "src/sub/b.eep", "b");
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    std::filesystem::permissions(folder / "src/sub", std::filesystem::perms::none);

    const std::optional<std::string> outcome = RunAsOrdinaryUser([&folder] {
        const CommandRun pack = Call(cli::RunPackCommand, {folder / "src", folder / "p.eez", "--recursive"});
        return std::to_string(pack.status) + " " + pack.out + pack.err;
    });
    std::filesystem::permissions(folder / "src/sub", std::filesystem::perms::owner_all);

    EXPECT_EQ(outcome,
              "66 zunprog: Cannot read folder \"" + (folder / "src/sub/") + "\". Permission denied\n");
    EXPECT_FALSE(Exists(folder / "p.eez"));
}

// The error of a file that cannot be created names it with its control characters escaped too.
TEST(ArchiveCommands, AStoredNameInAnErrorIsShownWithItsControlCharactersEscaped)
{
    TempFolder folder;
    const std::string name = "e\x1b]0;t\x07\x1b[2J";
    WriteFile(folder / "p.eez",
              PackageBytes({GoodRecord("", name, "1"), GoodRecord(name + "\\", "a.eep", "2")}));

    const CommandRun unpack = Call(cli::RunUnpackCommand, {folder / "p.eez", folder / "out"});
    EXPECT_EQ(unpack.status, exit_status::kCannotCreate);
    EXPECT_EQ((unpack.out + unpack.err).find('\x1b'), std::string::npos) << unpack.out << unpack.err;
    EXPECT_EQ((unpack.out + unpack.err).find('\x07'), std::string::npos) << unpack.out << unpack.err;
    EXPECT_NE(unpack.err.find("e\\x1B]0;t\\x07\\x1B[2J/a.eep"), std::string::npos) << unpack.err;
}

}  // namespace
}  // namespace zun::test
