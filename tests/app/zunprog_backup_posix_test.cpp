// Where zunprog read puts the backup and the virtual programmer its memory, on a POSIX host: links
// planted beside the file and files the user may not write.
#include "command_run.h"
#include "commands.h"
#include "user_process_posix.h"
#include "zun/app/exit_status.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace zun::test {
namespace {

namespace stdfs = std::filesystem;

class BackupFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = stdfs::temp_directory_path()
            / ("zunprog_backup_"
               + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        stdfs::remove_all(dir_);
        stdfs::create_directories(dir_);
        // An ordinary user may create files here.
        stdfs::permissions(dir_, stdfs::perms::all);
    }
    void TearDown() override { stdfs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    static void Write(const std::string& path, const std::string& content)
    {
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    stdfs::path dir_;
};

// A link or a user's own file standing at a name the save might once have used for its temporary
// file is left alone, as is what the link points at; the file itself becomes a regular file.
TEST_F(BackupFile, NothingBesideTheFileIsFollowedOrDestroyed)
{
    struct Case {
        const char* label;
        Command command;
        std::string port;
        std::string file;  // the file the command writes
        std::string beside;  // a name beside it
    };
    const Case cases[] = {
        {"BackupLink", cli::RunReadCommand, "SIM", "backup.bin", "backup.bin.part"},
        {"VirtualMemoryLink", cli::RunReadCommand, "SIM:" + Path("memory.bin"), "memory.bin",
         "memory.bin.tmp"},
    };
    for (const Case& c : cases) {
        Write(Path("victim"), "mine");
        stdfs::create_symlink(Path("victim"), Path(c.beside));
        Write(Path("own.part"), "own");

        EXPECT_EQ(Call(c.command, {"--port", c.port, Path("backup.bin")}).status, 0) << c.label;

        EXPECT_EQ(Read(Path("victim")), "mine") << c.label;
        EXPECT_TRUE(stdfs::is_symlink(Path(c.beside))) << c.label;
        EXPECT_FALSE(stdfs::is_symlink(Path(c.file))) << c.label;
        EXPECT_EQ(stdfs::file_size(Path(c.file)), 2048u) << c.label;
        stdfs::remove(Path(c.beside));
    }
    // A user's own file of the former temporary name survives a read.
    Write(Path("kept.bin.part"), "own");
    EXPECT_EQ(Call(cli::RunReadCommand, {"--port", "SIM", Path("kept.bin")}).status, 0);
    EXPECT_EQ(Read(Path("kept.bin.part")), "own");
}

// A file the user may not write is not replaced, as unpacking does not replace it: the backup
// and the virtual memory are refused with exit status 73, and the files keep their content.
TEST_F(BackupFile, AFileTheUserMayNotWriteIsNotReplaced)
{
    Write(Path("backup.bin"), "old backup");
    Write(Path("memory.bin"), std::string(2048, '\x5A'));
    stdfs::permissions(Path("backup.bin"),
                       stdfs::perms::owner_read | stdfs::perms::group_read | stdfs::perms::others_read);
    stdfs::permissions(Path("memory.bin"),
                       stdfs::perms::owner_read | stdfs::perms::group_read | stdfs::perms::others_read);
    std::ofstream(Path("image.eep"), std::ios::binary) << "image";

    const std::optional<std::string> outcome = RunAsOrdinaryUser([this] {
        const CommandRun read = Call(cli::RunReadCommand, {"--port", "SIM", Path("backup.bin")});
        const CommandRun write =
            Call(cli::RunWriteCommand, {"--port", "SIM:" + Path("memory.bin"), Path("image.eep")});
        return std::to_string(read.status) + " " + read.err + std::to_string(write.status) + " " + write.err;
    });

    EXPECT_EQ(outcome,
              "73 zunprog read: cannot write the backup. Cannot create file \"" + Path("backup.bin")
                  + "\". Permission denied\n73 zunprog: Cannot create file \"" + Path("memory.bin")
                  + "\". Permission denied\n");
    EXPECT_EQ(Read(Path("backup.bin")), "old backup");
    EXPECT_EQ(Read(Path("memory.bin")), std::string(2048, '\x5A'));
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir_), stdfs::directory_iterator()), 3);
}

}  // namespace
}  // namespace zun::test
