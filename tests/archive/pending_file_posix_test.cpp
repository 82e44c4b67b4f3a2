// Temporary files: names that cannot be guessed, and what killed runs left behind (POSIX hosts,
// where a finished process's number is easy to come by).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archive_test_support.h"
#include "zun/archive/jv_zlib_multiple.h"
#include "zun/archive/pending_file.h"

namespace zun::test {
namespace {

// The number of a process that has ended.
pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

struct LeftoverCase {
    const char* label;
    std::string folder;  // below the test folder, where the leftovers lie
    std::function<void(const TempFolder&)> run;  // a run that writes a file into that folder
    std::set<std::string> written;  // what the run leaves there besides the leftovers kept
};
void PrintTo(const LeftoverCase& value, std::ostream* out)
{
    *out << value.label;
}

class Leftovers : public ::testing::TestWithParam<LeftoverCase> {};

// A run that writes into a folder removes the temporary files of processes that no longer exist,
// and only those: a living process's (process 1 always lives), a link and other names stay.
TEST_P(Leftovers, OfEndedProcessesAreRemovedByTheNextRunInTheFolder)
{
    const LeftoverCase& c = GetParam();
    TempFolder folder;
    const std::string ended = std::to_string(EndedProcess());
    const std::string at = folder / c.folder;
    WriteFile(at + "/.zun-" + ended + "-0.tmp", "half a file");
    WriteFile(at + "/.zun-" + ended + "-17.tmp", "another");
    WriteFile(at + "/.zun-" + ended + "-0f1e2d3c4b5a6978.tmp", "a random name's");
    WriteFile(at + "/.zun-1-0.tmp", "a living process's");
    WriteFile(at + "/.zun-x-0.tmp", "not a temporary name");
    WriteFile(at + "/a.zun-" + ended + "-0.tmp", "not a temporary name");
    WriteFile(folder / "elsewhere", "the link's target");
    std::filesystem::create_symlink(folder / "elsewhere", at + "/.zun-" + ended + "-1.tmp");

    c.run(folder);

    std::set<std::string> expected = c.written;
    expected.insert(
        {".zun-1-0.tmp", ".zun-x-0.tmp", "a.zun-" + ended + "-0.tmp", ".zun-" + ended + "-1.tmp"});
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(at))
        present.insert(entry.path().filename().string());
    EXPECT_EQ(present, expected);
    EXPECT_EQ(ReadFile(folder / "elsewhere"), "the link's target");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Leftovers,
    ::testing::Values(LeftoverCase{"Unpacking",
                                   "out",
                                   [](const TempFolder& f) {
                                       WriteFile(f / "p.eez", PackageBytes({GoodRecord("", "a.eep", "a")}));
                                       TJvZlibMultiple().UnpackFile(f / "p.eez", f / "out", true, true);
                                   },
                                   {"a.eep"}},
                      LeftoverCase{"UnpackingIntoAStoredFolder",
                                   "out/sub",
                                   [](const TempFolder& f) {
                                       WriteFile(f / "p.eez",
                                                 PackageBytes({GoodRecord("", "a.eep", "a"),
                                                               GoodRecord("sub\\", "b.eep", "b")}));
                                       TJvZlibMultiple().UnpackFile(f / "p.eez", f / "out", true, true);
                                   },
                                   {"b.eep"}},
                      LeftoverCase{"Packing",
                                   "out",
                                   [](const TempFolder& f) {
                                       WriteFile(f / "src/a.eep", "a");
                                       TJvZlibMultiple().PackFolderToFile(f / "src", false, f / "out/p.eez");
                                   },
                                   {"p.eez"}}),
    LabelOf());

// Names that a process of this number would have used one after another, planted before the save:
// links to a file elsewhere, and files of their own.
TEST(TemporaryName, PlantedNamesOfTheProcessDoNotBlockASave)
{
    for (const bool links : {true, false}) {
        TempFolder folder;
        WriteFile(folder / "elsewhere", "the link's target");
        for (int n = 0; n < 102; ++n) {
            const std::string planted =
                folder / (".zun-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp");
            if (links)
                std::filesystem::create_symlink(folder / "elsewhere", planted);
            else
                WriteFile(planted, "planted");
        }

        PendingFile file(folder / "backup.bin");
        file.Write("saved", 5);
        file.Commit();

        EXPECT_EQ(ReadFile(folder / "backup.bin"), "saved") << (links ? "links" : "files");
        EXPECT_EQ(ReadFile(folder / "elsewhere"), "the link's target");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                std::filesystem::directory_iterator()),
                  104);
    }
}

// A temporary name is the process's number and 64 random bits: among 64 names made at once every
// bit is seen both set and clear, which no counter and no clock gives.
TEST(TemporaryName, CarriesSixtyFourRandomBits)
{
    TempFolder folder;
    std::vector<std::unique_ptr<PendingFile>> files;
    for (int n = 0; n < 64; ++n)
        files.push_back(std::make_unique<PendingFile>(folder / ("f" + std::to_string(n))));
    const std::regex pattern("\\.zun-" + std::to_string(::getpid()) + "-([0-9a-f]{16})\\.tmp");
    std::uint64_t anySet = 0;
    std::uint64_t allSet = ~std::uint64_t{0};
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        std::smatch random;
        ASSERT_TRUE(std::regex_match(name, random, pattern)) << name;
        const std::uint64_t bits = std::stoull(random[1].str(), nullptr, 16);
        anySet |= bits;
        allSet &= bits;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 64u);
    EXPECT_EQ(anySet, ~std::uint64_t{0});
    EXPECT_EQ(allSet, 0u);
}

// A file named only once it is complete may go to another file system than its temporary file's
// (a folder mounted below the one packed): it is copied there and still replaces the former file.
TEST(PendingFileNamedLater, ReachesATargetOnAnotherFileSystem)
{
    struct stat shm {};
    struct stat temp {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(std::filesystem::temp_directory_path().c_str(), &temp) != 0
        || shm.st_dev == temp.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const std::string elsewhere = "/dev/shm/zun-pending-" + std::to_string(::getpid());
    std::filesystem::create_directory(elsewhere);
    TempFolder folder;
    WriteFile(folder / "p.eez", "former");
    {
        PendingFile file(PendingFile::NamedLater{elsewhere});
        file.Write("0000 and the rest", 17);
        file.WriteAt(0, "1234", 4);
        file.CommitAs(folder / "p.eez");
    }
    const bool emptied = std::filesystem::is_empty(elsewhere);
    std::filesystem::remove_all(elsewhere);

    EXPECT_EQ(ReadFile(folder / "p.eez"), "1234 and the rest");
    EXPECT_TRUE(emptied) << "the temporary file stayed behind";
    EXPECT_EQ(TreeOf(folder.Path()), std::set<std::string>{"p.eez"});
}

}  // namespace
}  // namespace zun::test
