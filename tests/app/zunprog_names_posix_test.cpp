// zunprog's comparison lines about files whose names hold control characters (which only POSIX
// file systems allow): every name shown escaped, so no name can steer the terminal.
#include "command_run.h"
#include "commands.h"
#include "zun/app/exit_status.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zun::test {
namespace {

namespace stdfs = std::filesystem;

TEST(ComparisonNames, AreShownWithTheirControlCharactersEscaped)
{
    const stdfs::path dir = stdfs::temp_directory_path() / "zunprog_comparison_names";
    stdfs::remove_all(dir);
    stdfs::create_directories(dir);
    const std::string name = (dir / "red\x1B[31m.eep").string();
    std::ofstream(name, std::ios::binary) << "QXAT1 remote";
    const std::string shown = (dir / "red\\x1B[31m.eep").string();
    std::ofstream(dir / "memory.bin", std::ios::binary) << std::string(2048, '\xFF');

    struct Case {
        const char* label;
        Command command;
        std::vector<std::string> args;
        int status;
        std::string mentions;
    };
    const Case cases[] = {
        {"diff", cli::RunDiffCommand, {name, name}, 0, "A: " + shown + ", 12 bytes"},
        {"verify",
         cli::RunVerifyCommand,
         {"--port", "SIM:" + (dir / "memory.bin").string(), name},
         3,
         "image: " + shown + ", 12 bytes"},
        {"unreadable", cli::RunDiffCommand, {name, name + "\a"}, exit_status::kNoInput, shown + "\\x07\""},
    };
    for (const Case& c : cases) {
        const CommandRun run = Call(c.command, c.args);
        EXPECT_EQ(run.status, c.status) << c.label << ": " << run.err;
        EXPECT_NE((run.out + run.err).find(c.mentions), std::string::npos) << c.label << ":\n"
                                                                           << run.out << run.err;
        EXPECT_EQ((run.out + run.err).find_first_of("\x1B\a"), std::string::npos) << c.label;
    }
    stdfs::remove_all(dir);
}

}  // namespace
}  // namespace zun::test
