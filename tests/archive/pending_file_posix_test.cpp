// Temporary files that killed runs left behind (POSIX hosts, where a finished process's number is
// easy to come by).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "archive_test_support.h"
#include "zun/archive/jv_zlib_multiple.h"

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

}  // namespace
}  // namespace zun::test
