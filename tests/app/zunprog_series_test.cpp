// zunprog probe and series on the virtual programmer: the exit statuses and lines of the probe on
// each memory, the series' lines, log rows and backups over remotes of several kinds, and the clear
// errors of what cannot be run.
#include "command_run.h"
#include "commands.h"
#include "scratch_folder.h"
#include "zun/app/exit_status.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zun::test {
namespace {

namespace stdfs = std::filesystem;

// Calls the probe and series commands inside the test process and compares exit status, output,
// log and backup files with tables of expected results. Each test gets its own fixture with a
// scratch folder, into which SetUp writes a 300-byte image before the test body runs. Call returns
// the status and both output texts; Lines then cuts output or log text into rows, and Backups
// lists what the series left in the folder. Remotes are simulated through the SIM port and its
// --sim options, while the failing cases also name ports that are not simulated.
class ZunprogSeries : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(Path("remote.eep"), std::ios::binary) << std::string(300, '\x5A'); }

    std::string Path(const std::string& name) const { return scratch_.Path(name); }
    static std::string Read(const std::string& path) { return ReadWholeFile(path); }
    static std::vector<std::string> Lines(const std::string& text, const std::string& end = "\n")
    {
        // A separator at the very end adds no empty entry: "a\nb\n" gives "a" and "b", and empty
        // text gives no lines. Without a final separator, next is npos, and substr cuts the
        // oversized length down to the rest of the text.
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t next = text.find(end, at);
            lines.push_back(text.substr(at, next - at));
            at = next == std::string::npos ? text.size() : next + end.size();
        }
        return lines;
    }
    std::vector<std::string> Backups() const
    {
        std::vector<std::string> names;
        // Iterating over a missing folder would throw, so a series that made no backup folder
        // yields an empty list. The iterator promises no order, so callers may rely on the number
        // and the names but not on the sequence.
        if (stdfs::exists(scratch_.Folder() / "backups"))
            for (const auto& entry : stdfs::directory_iterator(scratch_.Folder() / "backups"))
                names.push_back(entry.path().filename().string());
        return names;
    }

    ScratchFolder scratch_{"zunprog_series_"};
};

// One probe run and its expected result. The pointer in line is not owned: it may point into a
// std::string, which then has to outlive the table.
struct ProbeCase {
    std::vector<std::string> args;
    int status;
    const char* line;  // the line on standard output, or the start of the error
};

TEST_F(ZunprogSeries, ProbeExitStatusNamesWhatAnswers)
{
    // Shared by the 24C02 and 24C32 cases, because both answer at block 0 alone and the probe
    // cannot tell them apart. It is declared before the table, whose entries keep its c_str().
    const std::string only0 = "zunprog: only block 0 answers: a 256-byte memory (24C02) or one with two-byte "
                              "addresses (24C32 and larger) is fitted, not a 24C16\n";
    const ProbeCase cases[] = {
        {{"--port", "SIM"}, 0, "zunprog: all eight blocks answer: a 24C16 is fitted\n"},
        {{"--port", "SIM", "--sim-chip", "24C16", "--sim-fault", "write-protect"},
         0,
         "zunprog: all eight blocks answer: a 24C16 is fitted\n"},
        {{"--port", "SIM", "--sim-chip", "24C02"}, 4, only0.c_str()},
        {{"--port", "SIM", "--sim-chip", "24C04"},
         4,
         "zunprog: only blocks 0 and 1 answer: a 512-byte memory (24C04) is fitted, not a 24C16\n"},
        {{"--port=SIM", "--sim-chip=24C08"},
         4,
         "zunprog: only blocks 0, 1, 2 and 3 answer: a 1024-byte memory (24C08) is fitted, not a 24C16\n"},
        {{"--sim-chip", "24C32", "--port", "SIM"}, 4, only0.c_str()},
        {{"--port", "SIM", "--sim-fault", "absent"},
         3,
         "zunprog: no block answers: no remote is connected\n"},
        {{"--port", "SIM", "--sim-fault", "unpowered"},
         2,
         "zunprog: the remote did not answer (the bus did not come free): check the batteries\n"
         "zunprog: detail: bus recovery: the data line still read low after 9 clock pulses\n"},
        {{"--port", "/dev/zunprog-no-such-port"},
         1,
         "zunprog: the port did not open: /dev/zunprog-no-such-port"},
    };
    for (const ProbeCase& c : cases) {
        const CommandRun run = Call(cli::RunProbeCommand, c.args);
        EXPECT_EQ(run.status, c.status) << c.line << run.err;
        // Statuses 1 and 2, a port that did not open and a bus that did not come free, are
        // reported on standard error. Findings about the memory, with status 0, 3 or 4, come on
        // standard output.
        const std::string& shown = run.status == 1 || run.status == 2 ? run.err : run.out;
        // rfind with position 0 matches only at the start, so the port error may go on with
        // further text after the port name.
        EXPECT_EQ(shown.rfind(c.line, 0), 0u) << shown;
    }
}

// A series on the virtual programmer: three blank remotes, each backed up, written and logged.
TEST_F(ZunprogSeries, WritesRemoteAfterRemoteWithALogRowAndABackupEach)
{
    // The image holds only 300 bytes, yet 128 pages are expected for each remote: at 16 bytes a
    // page that is the whole 2048-byte memory.
    const CommandRun run = Call(cli::RunSeriesCommand,
                                {"--port", "SIM", "--sim-remotes", "3", "--log", Path("log.csv"),
                                 "--backup-folder", Path("backups"), Path("remote.eep")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // Three remote lines and the summary. The check must stop the test here, since the lines are
    // indexed next.
    ASSERT_EQ(lines.size(), 4u) << run.out;
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(
            lines[i].rfind("zunprog: remote " + std::to_string(i + 1) + ": passed (128 pages written, ", 0),
            0u)
            << lines[i];
    EXPECT_EQ(lines[3], "zunprog: 3 remotes: 3 passed, 0 failed, 0 wrong memory");

    const std::vector<std::string> rows = Lines(Read(Path("log.csv")), "\r\n");
    // One header and three rows; the log ends its lines with "\r\n", unlike the console output.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0],
              "time,image,image_crc32,port,result,result_text,detail,pages_written,backup,duration_ms");
    const std::vector<std::string> backups = Backups();
    ASSERT_EQ(backups.size(), 3u);
    // Each backup must hold what was in the memory before the write, 2048 bytes of 0xFF, and not
    // the 0x5A of the image.
    for (const std::string& name : backups)
        EXPECT_EQ(Read(Path("backups/" + name)), std::string(2048, '\xFF')) << "blank remotes";
    // Row 0 is the header, so row i belongs to remote i. The search starts at the comma after the
    // time, which changes from run to run, and stops inside the backup path, whose file name is
    // not fixed here.
    for (std::size_t i = 1; i <= 3; ++i) {
        // Time with its offset, the image, its CRC-32, the port, 0 passed, no detail, 128 pages.
        EXPECT_NE(rows[i].find("," + Path("remote.eep") + ",FC81D673,SIM,0,passed,,128," + Path("backups/")),
                  std::string::npos)
            << rows[i];
        EXPECT_EQ(rows[i].find("+"), 19u) << rows[i];
    }
}

// One series and its expected outcome. The size of remoteLines also fixes how many lines the run
// may print: that many and the summary.
struct SeriesCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> remoteLines;  // the start of each remote's line
    const char* summary;
    std::size_t backups;
};

TEST_F(ZunprogSeries, CountsEachKindOfRemoteAndPassesOnlyWhenAllPassed)
{
    // Status 0 needs at least one remote and no failure: a series in which nothing answers reports
    // 0 remotes and still ends with 3. The backup counts show the order of work: a wrong memory is
    // turned away before any backup, while a write-protected remote has been backed up by the time
    // its write fails.
    const SeriesCase cases[] = {
        {"a 24C02 in every remote",
         {"--sim-chip", "24C02", "--sim-remotes", "2"},
         3,
         {"zunprog: remote 1: wrong memory: only block 0 answers: a 256-byte memory (24C02)",
          "zunprog: remote 2: wrong memory: only block 0 answers"},
         "zunprog: 2 remotes: 0 passed, 0 failed, 2 wrong memory",
         0},
        {"write-protected remotes",
         {"--sim-fault", "write-protect", "--sim-remotes", "2"},
         3,
         {"zunprog: remote 1: writing or verifying failed: read-back: 16 of 16 bytes differ, the first at "
          "0x000 (written 0x5A, read 0xFF)",
          "zunprog: remote 2: writing or verifying failed: read-back: "},
         "zunprog: 2 remotes: 0 passed, 2 failed, 0 wrong memory",
         2},
        {"nothing ever answers",
         {"--sim-fault", "absent", "--sim-remotes", "2"},
         3,
         {},
         "zunprog: 0 remotes: 0 passed, 0 failed, 0 wrong memory",
         0},
        {"a count below the remotes",
         {"--sim-remotes", "5", "--count", "2"},
         0,
         {"zunprog: remote 1: passed", "zunprog: remote 2: passed"},
         "zunprog: 2 remotes: 2 passed, 0 failed, 0 wrong memory",
         2},
        {"one remote by default",
         {},
         0,
         {"zunprog: remote 1: passed"},
         "zunprog: 1 remote: 1 passed, 0 failed, 0 wrong memory",
         1},
    };
    for (const SeriesCase& c : cases) {
        // The cases share one scratch folder. Without this, the two backups of the write-protected
        // case would still be there when the next case expects none.
        stdfs::remove_all(scratch_.Folder() / "backups");
        std::vector<std::string> args = {"--port", "SIM", "--backup-folder", Path("backups")};
        // The case's options go between the common ones and the image, which comes last as the
        // positional argument.
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(Path("remote.eep"));
        const CommandRun run = Call(cli::RunSeriesCommand, args);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        // Stops before the loop below could index past the lines printed.
        ASSERT_EQ(lines.size(), c.remoteLines.size() + 1) << c.name << ": " << run.out;
        for (std::size_t i = 0; i < c.remoteLines.size(); ++i)
            EXPECT_EQ(lines[i].rfind(c.remoteLines[i], 0), 0u) << c.name << ": " << lines[i];
        EXPECT_EQ(lines.back(), c.summary) << c.name;
        EXPECT_EQ(Backups().size(), c.backups) << c.name;
    }
}

// Two series of two remotes write to the same log, so the second must append: 1 header and 2 times
// 2 rows make 5. A log started afresh would have 3 rows, and a repeated header would make 6.
TEST_F(ZunprogSeries, TheLogTakesTheRowsOfEverySeriesUnderOneHeader)
{
    for (int series = 0; series < 2; ++series)
        ASSERT_EQ(Call(cli::RunSeriesCommand,
                       {"--port", "SIM", "--sim-remotes", "2", "--log", Path("log.csv"), Path("remote.eep")})
                      .status,
                  0);
    const std::vector<std::string> rows = Lines(Read(Path("log.csv")), "\r\n");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].rfind("time,", 0), 0u);
    // Starts after the header and looks for its first column name anywhere in the row, which would
    // reveal a second header.
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].find("time,"), std::string::npos) << rows[i];
}

// A command line that must be refused. The text in words may stand anywhere in the error output,
// so the wording around it is free to change.
struct BadSeries {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* words;
};

TEST_F(ZunprogSeries, WhatCannotBeRunIsAClearErrorBeforeAnyRemote)
{
    // Each entry breaks one thing and keeps the rest valid, so the status and words can be traced
    // to that one cause. The backup folder case names the image that SetUp wrote: a regular file
    // stands where the folder would have to be.
    const BadSeries cases[] = {
        {"no image", {"--port", "SIM"}, exit_status::kUsage, "the image is missing"},
        {"no port", {Path("remote.eep")}, exit_status::kUsage, "the port is missing"},
        {"count 0",
         {"--port", "SIM", "--count", "0", Path("remote.eep")},
         exit_status::kUsage,
         "--count needs"},
        {"count not a number",
         {"--port", "SIM", "--count", "x", Path("remote.eep")},
         exit_status::kUsage,
         "--count needs"},
        {"unknown memory",
         {"--port", "SIM", "--sim-chip", "24C64", Path("remote.eep")},
         exit_status::kUsage,
         "unknown memory \"24C64\""},
        {"unknown fault",
         {"--port", "SIM", "--sim-fault", "rain", Path("remote.eep")},
         exit_status::kUsage,
         "unknown fault"},
        {"virtual options on a real port",
         {"--port", "COM1", "--sim-remotes", "2", Path("remote.eep")},
         exit_status::kUsage,
         "go with the virtual programmer"},
        {"a memory file",
         {"--port", "SIM:" + Path("m.bin"), Path("remote.eep")},
         exit_status::kUsage,
         "blank remotes: --port SIM"},
        {"missing image",
         {"--port", "SIM", Path("missing.eep")},
         exit_status::kNoInput,
         "cannot open the image"},
        {"log in a missing folder",
         {"--port", "SIM", "--log", Path("no/log.csv"), Path("remote.eep")},
         exit_status::kCannotCreate,
         "cannot write the log"},
        {"backup folder over a file",
         {"--port", "SIM", "--backup-folder", Path("remote.eep"), Path("remote.eep")},
         exit_status::kCannotCreate,
         "cannot create the backup folder"},
        {"port that does not open",
         {"--port", "/dev/zunprog-no-such-port", Path("remote.eep")},
         1,
         "the port did not open: /dev/zunprog-no-such-port"},
    };
    for (const BadSeries& c : cases) {
        const CommandRun run = Call(cli::RunSeriesCommand, c.args);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.words), std::string::npos) << c.name << ": " << run.err;
        // No remote may have been reported before the refusal, not even for problems found outside
        // the argument list, such as the log or the port.
        EXPECT_EQ(run.out.find("remote 1"), std::string::npos) << c.name;
    }
    // The log case pointed into this folder; the command must report it as missing and not create
    // it.
    EXPECT_FALSE(stdfs::exists(Path("no")));
    // The series command accepts --sim-remotes, but the probe must reject it as unknown.
    const CommandRun probe = Call(cli::RunProbeCommand, {"--port", "SIM", "--sim-remotes", "2"});
    EXPECT_EQ(probe.status, exit_status::kUsage);
    EXPECT_NE(probe.err.find("unknown option --sim-remotes"), std::string::npos) << probe.err;
}

}  // namespace
}  // namespace zun::test
