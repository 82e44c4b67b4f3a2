// Packing on a POSIX host: links, pipes, devices, and names holding a backslash.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <sys/stat.h>

#include "archive_test_support.h"
#include "record_writer_cases.h"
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

// Names a POSIX host allows but a package cannot store: a backslash is the package's delimiter, and
// bytes that are no UTF-8 are no text.
INSTANTIATE_TEST_SUITE_P(
    HostOnlyNames, UnstorableName,
    ::testing::Values(UnstorableCase{"NotUtf8", "\xFF\xFE.eep", "code page CP1250 cannot hold the name"},
                      UnstorableCase{"Backslash", "a\\b.eep", "the name contains \"\\\""}),
    LabelOf());

}  // namespace
}  // namespace zun::test
