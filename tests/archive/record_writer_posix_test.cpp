// Packing on a POSIX host: links, pipes, devices, and names holding a backslash.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <sys/stat.h>

#include "archive_test_support.h"
#include "record_writer_cases.h"
#include "user_process_posix.h"
#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"

namespace zun::test {
namespace {

// A link to a folder can form a loop, and a pipe or device may never end; none of them is packed,
// while a link to a file is packed like the file.
TEST(RecordWriter, FolderLinksPipesAndDevicesAreNotPacked)
{
    TempFolder folder;
    WriteFile(folder / "sub/s.eep", "s");
    std::filesystem::create_directory_symlink(folder.Path(), folder / "sub/loop.eep");
    std::filesystem::create_symlink(folder / "sub/s.eep", folder / "sub/alias.eep");
    ASSERT_EQ(::mkfifo((folder / "sub/pipe.eep").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "sub/pipe.eep", folder / "sub/pipelink.pdf");
    std::filesystem::create_symlink("/dev/zero", folder / "sub/zero.pdf");
    TJvZlibMultiple archiver;

    const auto records = ParsePackage(PackToString(archiver, folder.Path(), true));

    std::set<std::string> stored;
    for (const auto& record : records)
        stored.insert(record.storedFolder + record.storedName);
    EXPECT_EQ(stored, (std::set<std::string>{"sub\\s.eep", "sub\\alias.eep"}));
}

// A subfolder that cannot be read (mode 000, packed by a user) would leave its images out of a
// package reported as complete: packing stops with an error naming it, and the former package stays.
TEST(RecordWriter, AnUnreadableSubfolderStopsRecursivePackingAndKeepsTheFormerPackage)
{
    TempFolder folder;
    WriteFile(folder / "src/a.eep", "a");
    WriteFile(folder / "src/sub/b.eep", "b");
    const std::string former = RecordBytes(GoodRecord("", "old.eep", "old"));
    WriteFile(folder / "pack.eez", former);
    // The user may reach the test folder and replace the package, but not list src/sub.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    std::filesystem::permissions(folder / "pack.eez", std::filesystem::perms::all);
    std::filesystem::permissions(folder / "src/sub", std::filesystem::perms::none);

    const std::optional<std::string> outcome = RunAsOrdinaryUser([&folder] {
        TJvZlibMultiple archiver;
        try {
            archiver.PackFolderToFile(folder / "src", true, folder / "pack.eez");
            return std::string("no error");
        } catch (const ArchiveError& error) {
            return std::string(error.what())
                + (error.ErrorKind() == ArchiveError::Kind::CannotOpen ? "" : " (kind)");
        }
    });
    std::filesystem::permissions(folder / "src/sub", std::filesystem::perms::owner_all);

    EXPECT_EQ(outcome, "Cannot read folder \"" + (folder / "src/sub/") + "\". Permission denied");
    EXPECT_EQ(ReadFile(folder / "pack.eez"), former);
    EXPECT_EQ(TreeOf(folder.Path()),
              (std::set<std::string>{"pack.eez", "src/", "src/a.eep", "src/sub/", "src/sub/b.eep"}));
}

// A source folder that does not exist still packs nothing.
TEST(RecordWriter, AMissingSourceFolderPacksNothing)
{
    TempFolder folder;
    TJvZlibMultiple archiver;
    EXPECT_EQ(PackToString(archiver, folder / "none", true), "");
}

// Names a POSIX host allows but a package cannot store: a backslash is the package's delimiter, and
// bytes that are no UTF-8 are no text.
INSTANTIATE_TEST_SUITE_P(
    HostOnlyNames, UnstorableName,
    ::testing::Values(UnstorableCase{"NotUtf8", "\xFF\xFE.eep", "code page CP1250 cannot hold the name"},
                      UnstorableCase{"Backslash", "a\\b.eep", "the name contains \"\\\""}),
    LabelOf());

}  // namespace
}  // namespace zun::test
