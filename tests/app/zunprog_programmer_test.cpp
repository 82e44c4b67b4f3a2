#include "commands.h"
#include "system_texts.h"
#include "zun/app/exit_status.h"
#include "zun/archive/archive_error.h"
#include "zun/engine/memory_comparison.h"
#include "zun/engine/serial_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using zun::cli::CommandIo;

namespace {

class ZunprogProgrammerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path()
            / ("zunprog_test_"
               + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    static void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<std::uint8_t> ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    int Run(int (*command)(const std::vector<std::string>&, CommandIo&), std::vector<std::string> args)
    {
        out_.str({});
        err_.str({});
        CommandIo io{out_, err_, false};
        return command(args, io);
    }

    fs::path dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

std::vector<std::uint8_t> SampleImage(std::size_t size)
{
    std::vector<std::uint8_t> image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return image;
}

std::string CrcOf(const std::vector<std::uint8_t>& bytes)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(zun::Crc32(bytes)));
    return text;
}

TEST_F(ZunprogProgrammerTest, WriteThenReadRoundTripsThroughTheVirtualMemoryFile)
{
    const auto image = SampleImage(100);
    WriteFile(Path("remote.eep"), image);
    const std::string port = "SIM:" + Path("memory.bin");

    ASSERT_EQ(Run(zun::cli::RunWriteCommand, {"--port", port, Path("remote.eep")}), 0) << err_.str();
    ASSERT_EQ(Run(zun::cli::RunReadCommand, {"--port=" + port, Path("backup.bin")}), 0) << err_.str();

    auto expected = image;
    expected.resize(2048, 0xFF);
    EXPECT_EQ(ReadFile(Path("backup.bin")), expected);
    EXPECT_EQ(ReadFile(Path("memory.bin")), expected);
    EXPECT_FALSE(fs::exists(Path("backup.bin.part")));

    // Both name the memory's CRC-32: the image's 0xFF after it included.
    const std::string crc = "zunprog: CRC-32 of the memory: " + CrcOf(expected) + "\n";
    EXPECT_NE(out_.str().find(crc), std::string::npos) << out_.str();
    ASSERT_EQ(Run(zun::cli::RunWriteCommand, {"--port", port, Path("remote.eep")}), 0) << err_.str();
    EXPECT_NE(out_.str().find(crc), std::string::npos) << out_.str();
}

TEST_F(ZunprogProgrammerTest, ANewVirtualMemoryReadsAsErased)
{
    ASSERT_EQ(Run(zun::cli::RunReadCommand, {"--port", "SIM", Path("backup.bin")}), 0) << err_.str();
    EXPECT_EQ(ReadFile(Path("backup.bin")), std::vector<std::uint8_t>(2048, 0xFF));
}

struct OutcomeCase {
    const char* name;
    std::vector<std::string> extraArgs;
    int exitStatus;
    const char* words;
};

TEST_F(ZunprogProgrammerTest, ExitStatusIsTheCycleResult)
{
    const std::vector<OutcomeCase> cases = {
        {"success", {"--port", "SIM"}, 0, "success"},
        {"no such port", {"--port", "/dev/zunprog-no-such-port"}, 1, "the port did not open"},
        {"unpowered remote", {"--port", "SIM", "--sim-fault", "unpowered"}, 2, "did not answer"},
        {"nothing answers", {"--port", "SIM", "--sim-fault", "absent"}, 3, "failed"},
        {"a page does not take hold", {"--port", "SIM", "--sim-fault", "protect-page=7"}, 3, "failed"},
        {"the pages before it took hold: the contacts",
         {"--port", "SIM", "--sim-fault", "protect-page=7"},
         3,
         "failed: check the connections and the batteries"},
        // Every byte acknowledged, and the first page read back holds none of them.
        {"nothing read back took hold",
         {"--port", "SIM", "--sim-fault", "protect-page=0"},
         3,
         "zunprog: writing the memory failed: it kept its former contents: check the write-protect pin (WP) "
         "and the batteries\n"},
    };
    WriteFile(Path("remote.eep"), SampleImage(300));
    for (const auto& c : cases) {
        auto args = c.extraArgs;
        args.push_back(Path("remote.eep"));
        EXPECT_EQ(Run(zun::cli::RunWriteCommand, args), c.exitStatus) << c.name;
        EXPECT_NE((out_.str() + err_.str()).find(c.words), std::string::npos)
            << c.name << ": " << out_.str() << err_.str();
    }
}

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(ZunprogProgrammerTest, APortThatDoesNotOpenIsNamedOnceWithTheSystemsReason)
{
    WriteFile(Path("remote.eep"), SampleImage(10));
    struct Case {
        const char* port;
        const char* device;  // the device the port name opens
    };
    // COM99 is a device of its own on POSIX (/dev/ttyS98), on Windows \\.\COM99, which names the
    // port itself.
    const std::string com99 = zun::SerialDeviceForPortName("COM99");
    const Case cases[] = {{"/dev/zunprog-no-such-port", "/dev/zunprog-no-such-port"},
                          {"COM99", com99.c_str()}};
    for (const Case& c : cases) {
        EXPECT_EQ(Run(zun::cli::RunWriteCommand, {"--port", c.port, Path("remote.eep")}), 1) << c.port;
        EXPECT_EQ(Occurrences(err_.str(), c.port), 1u) << err_.str();
        EXPECT_EQ(Occurrences(err_.str(), c.device), 1u) << err_.str();
        EXPECT_NE(err_.str().find(zun::test::MissingFileReason()), std::string::npos) << err_.str();
    }
}

TEST_F(ZunprogProgrammerTest, BadInvocationsAreClearErrors)
{
    struct Case {
        const char* name;
        int (*command)(const std::vector<std::string>&, CommandIo&);
        std::vector<std::string> args;
        int exitStatus;
        const char* words;
    };
    const std::vector<Case> cases = {
        {"missing image",
         zun::cli::RunWriteCommand,
         {"--port", "SIM", Path("missing.eep")},
         zun::exit_status::kNoInput,
         "cannot open the image"},
        {"no port",
         zun::cli::RunWriteCommand,
         {Path("missing.eep")},
         zun::exit_status::kUsage,
         "port is missing"},
        {"no file",
         zun::cli::RunReadCommand,
         {"--port", "SIM"},
         zun::exit_status::kUsage,
         "file name is missing"},
        {"unknown fault",
         zun::cli::RunReadCommand,
         {"--port", "SIM", "--sim-fault", "rain", Path("b.bin")},
         zun::exit_status::kUsage,
         "unknown fault"},
        {"fault on a real port",
         zun::cli::RunReadCommand,
         {"--port", "COM1", "--sim-fault", "absent", Path("b.bin")},
         zun::exit_status::kUsage,
         "virtual programmer"},
        {"virtual port without its file",
         zun::cli::RunReadCommand,
         {"--port", "SIM:", Path("b.bin")},
         zun::exit_status::kUsage,
         "SIM:FILE"},
        {"virtual port without its file (write)",
         zun::cli::RunWriteCommand,
         {"--port=SIM:", Path("missing.eep")},
         zun::exit_status::kUsage,
         "SIM:FILE"},
        {"folder as the image",
         zun::cli::RunWriteCommand,
         {"--port", "SIM", dir_.string()},
         zun::exit_status::kNoInput,
         "cannot read the image"},
        {"folder as the virtual memory",
         zun::cli::RunReadCommand,
         {"--port", "SIM:" + dir_.string(), Path("b.bin")},
         zun::exit_status::kNoInput,
         "Cannot read the virtual memory file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.command, c.args), c.exitStatus) << c.name;
        EXPECT_NE(err_.str().find(c.words), std::string::npos) << c.name << ": " << err_.str();
    }
    EXPECT_FALSE(fs::exists(Path("b.bin")));
}

// Every line holds only what ShownText lets through: no control reaches the terminal raw.
bool EveryLineIsShownText(const std::string& printed)
{
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        if (zun::ShownText(line) != line)
            return false;
    }
    return true;
}

TEST_F(ZunprogProgrammerTest, TextFromOutsideReachesTheTerminalEscaped)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;  // of write
        int exitStatus;
        const char* shown;
    };
    WriteFile(Path("remote.eep"), SampleImage(10));
    const std::vector<Case> cases = {
        {"port name", {"--port", "/dev/\x1b]0;X\a", Path("remote.eep")}, 1, "/dev/\\x1B]0;X\\x07"},
        {"fault", {"--port", "SIM", "--sim-fault", "\x1b[2J", Path("remote.eep")}, 64, "\"\\x1B[2J\""},
        {"unknown option", {"--port", "SIM", "--\x1b[2J", Path("remote.eep")}, 64, "option --\\x1B[2J"},
        {"extra argument",
         {"--port", "SIM", Path("remote.eep"),
          "x\x9b"
          "31m"},
         64,
         "argument x\\x9B31m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(zun::cli::RunWriteCommand, c.args), c.exitStatus) << c.name;
        const std::string printed = out_.str() + err_.str();
        EXPECT_TRUE(EveryLineIsShownText(printed)) << c.name << ": " << zun::ShownBytes(printed);
        EXPECT_NE(printed.find(c.shown), std::string::npos) << c.name << ": " << zun::ShownBytes(printed);
    }
}

struct UnsavedTraceCase {
    const char* name;
    int (*command)(const std::vector<std::string>&, CommandIo&);
    std::vector<std::string> faultArgs;
    int exitStatus;
    const char* resultWords;  // the cycle's result line, printed before the trace's failure
    bool detail;  // the failure's detail line too
};

// A trace that cannot be saved (its folder is a file, which stops the superuser too) is saved last:
// the memory file and OUT are written, the result line and the detail printed, then the trace's
// failure on a line of its own. The exit status is the cycle's, 73 only after a successful cycle.
TEST_F(ZunprogProgrammerTest, ATraceThatCannotBeSavedHidesNothingElse)
{
    const std::vector<UnsavedTraceCase> cases = {
        {"read",
         zun::cli::RunReadCommand,
         {},
         zun::exit_status::kCannotCreate,
         "success: the whole memory read",
         false},
        {"write",
         zun::cli::RunWriteCommand,
         {},
         zun::exit_status::kCannotCreate,
         "success: every page written and the whole memory verified",
         false},
        {"failing write",
         zun::cli::RunWriteCommand,
         {"--sim-fault", "refuse-byte=602"},
         3,
         "writing or verifying the memory failed",
         true},
        {"failing verify",
         zun::cli::RunVerifyCommand,
         {"--sim-fault", "unpowered"},
         2,
         "did not answer",
         true},
    };
    WriteFile(Path("a-file"), {1});
    WriteFile(Path("remote.eep"), SampleImage(700));
    for (const auto& c : cases) {
        fs::remove(Path("memory.bin"));
        fs::remove(Path("backup.bin"));
        const bool reading = c.command == zun::cli::RunReadCommand;
        std::vector<std::string> args = {"--port", "SIM:" + Path("memory.bin"), "--trace",
                                         Path("a-file/t.vcd"),
                                         reading ? Path("backup.bin") : Path("remote.eep")};
        args.insert(args.end(), c.faultArgs.begin(), c.faultArgs.end());

        EXPECT_EQ(Run(c.command, args), c.exitStatus) << c.name << ": " << err_.str();

        const std::string printed = out_.str() + err_.str();
        const std::size_t result = printed.find(c.resultWords);
        const std::size_t detail = printed.find("zunprog: detail: ");
        const std::size_t trace = printed.find("zunprog: cannot write the bus trace. Cannot create file");
        EXPECT_NE(result, std::string::npos) << c.name << ": " << printed;
        EXPECT_NE(trace, std::string::npos) << c.name << ": " << printed;
        EXPECT_LT(result, trace) << c.name << ": " << printed;
        EXPECT_EQ(detail != std::string::npos, c.detail) << c.name << ": " << printed;
        if (c.detail) {
            EXPECT_LT(detail, trace) << c.name << ": " << printed;
        }
        EXPECT_EQ(ReadFile(Path("memory.bin")).size(), 2048u) << c.name << ": the memory file was not saved";
        if (reading) {
            EXPECT_EQ(ReadFile(Path("backup.bin")), std::vector<std::uint8_t>(2048, 0xFF)) << c.name;
        }
    }
}

struct LongImageCase {
    const char* name;
    int (*command)(const std::vector<std::string>&, CommandIo&);
    std::size_t imageLength;
    bool allowed;  // --allow-longer-image
    int exitStatus;
    const char* words;  // in what the command printed
};

// An image longer than the 2048-byte memory is refused before the port is touched, unless it is
// allowed; then its first 2048 bytes are written (or compared) and the result line says what was
// left out.
TEST_F(ZunprogProgrammerTest, AnImageLongerThanTheMemoryIsRefusedOrItsRestNamed)
{
    const std::vector<LongImageCase> cases = {
        {"write 4096", zun::cli::RunWriteCommand, 4096, false, 65,
         "the image holds 4096 bytes, more than the 2048-byte memory"},
        {"write 2049", zun::cli::RunWriteCommand, 2049, false, 65,
         "the image holds 2049 bytes, more than the 2048-byte memory"},
        {"verify 4096", zun::cli::RunVerifyCommand, 4096, false, 65,
         "the image holds 4096 bytes, more than the 2048-byte memory"},
        {"write 2048", zun::cli::RunWriteCommand, 2048, false, 0,
         "success: every page written and the whole memory verified\n"},
        {"write 4096 allowed", zun::cli::RunWriteCommand, 4096, true, 0,
         "; the image's last 2048 bytes do not fit the 2048-byte memory and were not written\n"},
        {"write 2050 allowed", zun::cli::RunWriteCommand, 2050, true, 0,
         "; the image's last 2 bytes do not fit the 2048-byte memory and were not written\n"},
    };
    const std::string memory = Path("memory.bin");
    for (const auto& c : cases) {
        fs::remove(memory);
        WriteFile(Path("big.eep"), SampleImage(c.imageLength));
        std::vector<std::string> args = {"--port", "SIM:" + memory, "--trace", Path("t.vcd"),
                                         Path("big.eep")};
        if (c.allowed)
            args.insert(args.begin(), "--allow-longer-image");
        EXPECT_EQ(Run(c.command, args), c.exitStatus) << c.name << ": " << err_.str();
        const std::string printed = out_.str() + err_.str();
        EXPECT_NE(printed.find(c.words), std::string::npos) << c.name << ": " << printed;
        if (c.exitStatus == 65) {
            EXPECT_FALSE(fs::exists(memory)) << c.name << ": the port was touched";
            EXPECT_FALSE(fs::exists(Path("t.vcd"))) << c.name << ": the port was touched";
            EXPECT_NE(printed.find("--allow-longer-image"), std::string::npos) << c.name;
        } else {
            auto expected = SampleImage(c.imageLength);
            expected.resize(2048);
            EXPECT_EQ(ReadFile(memory), expected) << c.name;
        }
    }
    // Verifying the memory just written against the longer image compares its first 2048 bytes.
    EXPECT_EQ(
        Run(zun::cli::RunVerifyCommand, {"--port", "SIM:" + memory, "--allow-longer-image", Path("big.eep")}),
        0)
        << err_.str();
    EXPECT_NE(out_.str().find("equals the image's first 2048 bytes; the image's last 2 bytes do not fit the "
                              "2048-byte memory and were not compared\n"),
              std::string::npos)
        << out_.str();
    // The option has no meaning for a read.
    EXPECT_EQ(Run(zun::cli::RunReadCommand, {"--port", "SIM", "--allow-longer-image", Path("b.bin")}),
              zun::exit_status::kUsage);
}

// A series refuses a longer image before its first remote, and with the option names what was left
// out in its closing line.
TEST_F(ZunprogProgrammerTest, ASeriesRefusesAnImageLongerThanTheMemoryUnlessAllowed)
{
    WriteFile(Path("big.eep"), SampleImage(2050));
    EXPECT_EQ(Run(zun::cli::RunSeriesCommand, {"--port", "SIM", "--log", Path("log.csv"), Path("big.eep")}),
              65)
        << err_.str();
    EXPECT_NE(err_.str().find("the image holds 2050 bytes, more than the 2048-byte memory"),
              std::string::npos)
        << err_.str();
    EXPECT_FALSE(fs::exists(Path("log.csv"))) << "nothing was prepared for a series that did not start";
    EXPECT_EQ(Run(zun::cli::RunSeriesCommand, {"--port", "SIM", "--allow-longer-image", Path("big.eep")}), 0)
        << err_.str();
    EXPECT_NE(out_.str().find("1 remote: 1 passed, 0 failed, 0 wrong memory; the image's last 2 bytes do not "
                              "fit the 2048-byte memory and were not written\n"),
              std::string::npos)
        << out_.str();
}

TEST_F(ZunprogProgrammerTest, AFailedReadLeavesNoBackupBehind)
{
    WriteFile(Path("backup.bin"), {1, 2, 3});
    EXPECT_EQ(Run(zun::cli::RunReadCommand, {"--port", "SIM", "--sim-fault", "absent", Path("backup.bin")}),
              3);
    EXPECT_EQ(ReadFile(Path("backup.bin")), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(ZunprogProgrammerTest, ReadReportsSuccessOnlyOnceTheBackupIsWritten)
{
    EXPECT_EQ(Run(zun::cli::RunReadCommand, {"--port", "SIM", Path("no-such-folder/backup.bin")}),
              zun::exit_status::kCannotCreate);
    EXPECT_EQ(out_.str().find("success"), std::string::npos) << out_.str();
    EXPECT_NE(err_.str().find("cannot write"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(Path("no-such-folder")));

    ASSERT_EQ(Run(zun::cli::RunReadCommand, {"--port", "SIM", Path("backup.bin")}), 0) << err_.str();
    EXPECT_NE(out_.str().find("success: the whole memory read"), std::string::npos) << out_.str();
    EXPECT_EQ(ReadFile(Path("backup.bin")).size(), 2048u);
}

// Reads only, so that a programmer attached to the machine running the tests is never written:
// whatever the machine has (the vendor's library, libftdi1, neither), the chosen driver is named.
TEST_F(ZunprogProgrammerTest, VerboseNamesTheUsbDriverChosen)
{
    Run(zun::cli::RunReadCommand, {"--verbose", "--port", "USB", Path("backup.bin")});
    EXPECT_NE(err_.str().find("zunprog: USB driver: "), std::string::npos) << err_.str();

    Run(zun::cli::RunReadCommand, {"--port", "USB", Path("backup.bin")});
    EXPECT_EQ(err_.str().find("USB driver:"), std::string::npos) << "only with --verbose";
}

struct VerifyCase {
    const char* name;
    std::size_t imageLength;  // of the image compared with the memory written from SampleImage(100)
    std::vector<std::string> extraArgs;
    int exitStatus;
    const char* errMentions;  // "" when nothing goes to standard error
};

TEST_F(ZunprogProgrammerTest, VerifyComparesTheWholeMemoryWithTheImageAndWritesNothing)
{
    const std::string port = "SIM:" + Path("memory.bin");
    WriteFile(Path("written.eep"), SampleImage(100));
    ASSERT_EQ(Run(zun::cli::RunWriteCommand, {"--port", port, Path("written.eep")}), 0) << err_.str();
    const auto memory = ReadFile(Path("memory.bin"));

    const std::vector<VerifyCase> cases = {
        {"equal", 100, {"--port", port}, 0, ""},
        // Byte 100 was written as 0xFF; the longer image wants 100 * 7 + 3.
        {"different",
         101,
         {"--port", port},
         3,
         "detail: read-back: 1 of 2048 bytes differ, the first at 0x064"},
        {"unpowered", 100, {"--port", port, "--sim-fault", "unpowered"}, 2, "detail: bus recovery"},
        {"no such port", 100, {"--port", "/dev/zunprog-no-such-port"}, 1, "the port did not open"},
    };
    for (const auto& c : cases) {
        WriteFile(Path("image.eep"), SampleImage(c.imageLength));
        auto args = c.extraArgs;
        args.push_back(Path("image.eep"));
        EXPECT_EQ(Run(zun::cli::RunVerifyCommand, args), c.exitStatus) << c.name << ": " << err_.str();
        if (c.errMentions[0] == '\0') {
            EXPECT_EQ(err_.str(), "") << c.name;
            EXPECT_NE(out_.str().find("equals the image"), std::string::npos) << c.name;
        } else {
            EXPECT_NE(err_.str().find(c.errMentions), std::string::npos) << c.name << ": " << err_.str();
        }
        EXPECT_EQ(ReadFile(Path("memory.bin")), memory) << c.name;
    }
}

struct ListingCase {
    const char* name;
    std::vector<std::uint32_t> changed;  // addresses of the memory whose byte is changed
    bool all;
    std::vector<std::string> lines;  // lines of standard output, in this order
    std::size_t rangeLines;  // lines beginning with an address
};

// The memory written from SampleImage(300), some bytes changed behind the programmer's back.
TEST_F(ZunprogProgrammerTest, VerifyListsTheDifferingRangesWithTheBytesOfEachSide)
{
    const auto image = SampleImage(300);
    WriteFile(Path("remote.eep"), image);
    std::vector<std::uint32_t> ten;
    for (std::uint32_t a = 0; a < 10; ++a)
        ten.push_back(0x20 + 0x90 * a);  // a page each, blocks 0 to 5
    const std::vector<ListingCase> cases = {
        {"one byte",
         {0x64},
         false,
         {"image: " + Path("remote.eep") + ", 300 bytes (0xFF after them), no known model, CRC-32 "
              + CrcOf(zun::WrittenMemory(image)),
          "address  length  written                      read",
          "0x064         1  BF                           40",
          "1 page differs (block 0), 1 byte, the first at 0x064; CRC-32 image "
              + CrcOf(zun::WrittenMemory(image)) + ", memory "},
         1},
        // A range longer than eight bytes shows its first eight; one past the image's end is 0xFF
        // written.
        {"a long range past the image's end",
         {298, 299, 300, 301, 302, 303, 304, 305, 306, 307},
         false,
         {"0x12A        10  29 30 FF FF FF FF FF FF ...  D6 CF 00 00 00 00 00 00 ...",
          "2 pages differ (block 1), 10 bytes, the first at 0x12A;"},
         1},
        {"first few ranges",
         ten,
         false,
         {"0x410         1", "... and 2 more ranges (--all lists them)",
          "10 pages differ (blocks 0, 1, 2, 3, 4, 5), 10 bytes, the first at 0x020;"},
         8},
        {"every range",
         ten,
         true,
         {"0x410         1", "0x4A0         1", "0x530         1", "10 pages differ"},
         10},
    };
    for (const ListingCase& c : cases) {
        auto memory = zun::WrittenMemory(image);
        for (std::uint32_t address : c.changed)
            memory[address] = static_cast<std::uint8_t>(~memory[address]);
        WriteFile(Path("memory.bin"), memory);
        std::vector<std::string> args{"--port", "SIM:" + Path("memory.bin"), Path("remote.eep")};
        if (c.all)
            args.insert(args.begin(), "--all");
        EXPECT_EQ(Run(zun::cli::RunVerifyCommand, args), 3) << c.name << err_.str();
        const std::string out = out_.str();
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            at = out.find(line, at);
            ASSERT_NE(at, std::string::npos) << c.name << ": no \"" << line << "\" in order in\n" << out;
        }
        EXPECT_NE(out.find(CrcOf(memory) + "\n"), std::string::npos) << c.name << ": the memory's CRC-32\n"
                                                                     << out;
        std::size_t rangeLines = 0;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            rangeLines += line.rfind("0x", 0) == 0 ? 1u : 0u;
        EXPECT_EQ(rangeLines, c.rangeLines) << c.name << "\n" << out;
        EXPECT_NE(err_.str().find("of 128 pages differ"), std::string::npos) << c.name << err_.str();
        EXPECT_EQ(ReadFile(Path("memory.bin")), memory) << c.name << ": verify writes nothing";
    }
}

struct DiffCase {
    const char* name;
    std::vector<std::string> args;
    int exitStatus;
    const char* outMentions;  // "" when nothing goes to standard output
    const char* errMentions;  // "" when nothing goes to standard error
};

TEST_F(ZunprogProgrammerTest, DiffComparesTwoFilesAsTheMemoryWouldHoldThem)
{
    auto remote = SampleImage(300);
    std::copy_n("QXAS1 ", 6, remote.begin());
    WriteFile(Path("remote.eep"), remote);
    WriteFile(Path("backup.eep"), zun::WrittenMemory(remote));
    auto changed = zun::WrittenMemory(remote);
    changed[0x7FF] = 0x00;
    changed.resize(2100, 0x55);
    WriteFile(Path("changed.eep"), changed);
    const std::string crc = CrcOf(zun::WrittenMemory(remote));

    const std::vector<DiffCase> cases = {
        // A short image and the backup of the memory it was written into.
        {"equal as the memory holds them",
         {Path("remote.eep"), Path("backup.eep")},
         0,
         "no byte differs; CRC-32 A ",
         ""},
        {"different",
         {Path("backup.eep"), "--all", Path("changed.eep")},
         3,
         "0x7FF         1  FF                           00\n"
         "1 page differs (block 7), 1 byte, the first at 0x7FF; CRC-32 A ",
         ""},
        {"missing file",
         {Path("remote.eep"), Path("missing.eep")},
         zun::exit_status::kNoInput,
         "",
         "cannot open"},
        {"folder", {dir_.string(), Path("remote.eep")}, zun::exit_status::kNoInput, "", "cannot read"},
        {"one file", {Path("remote.eep")}, zun::exit_status::kUsage, "", "two files are needed"},
        {"three files",
         {Path("remote.eep"), Path("remote.eep"), Path("remote.eep")},
         zun::exit_status::kUsage,
         "",
         "only two files"},
        {"unknown option",
         {"--al", Path("remote.eep"), Path("remote.eep")},
         zun::exit_status::kUsage,
         "",
         "--al"},
    };
    for (const DiffCase& c : cases) {
        EXPECT_EQ(Run(zun::cli::RunDiffCommand, c.args), c.exitStatus) << c.name << ": " << err_.str();
        if (c.outMentions[0] == '\0')
            EXPECT_EQ(out_.str(), "") << c.name;
        else
            EXPECT_NE(out_.str().find(c.outMentions), std::string::npos) << c.name << ":\n" << out_.str();
        if (c.errMentions[0] == '\0')
            EXPECT_EQ(err_.str(), "") << c.name;
        else
            EXPECT_NE(err_.str().find(c.errMentions), std::string::npos) << c.name << ": " << err_.str();
    }

    // Each file's length, model and CRC-32; the bytes of a long one past the memory's end counted.
    ASSERT_EQ(Run(zun::cli::RunDiffCommand, {Path("remote.eep"), Path("changed.eep")}), 3);
    EXPECT_EQ(
        out_.str().rfind("A: " + Path("remote.eep") + ", 300 bytes (0xFF after them), ZUN SAT, CRC-32 " + crc
                             + "\nB: " + Path("changed.eep")
                             + ", 2100 bytes (the last 52 past the memory's end, not compared), ZUN SAT, "
                               "CRC-32 ",
                         0),
        0u)
        << out_.str();
}

TEST_F(ZunprogProgrammerTest, TraceWritesTheCyclesBusTraceAlsoWhenTheCycleFails)
{
    WriteFile(Path("remote.eep"), SampleImage(40));
    for (const char* command : {"write", "read", "verify"}) {
        const auto run = std::string(command) == "write" ? zun::cli::RunWriteCommand
            : std::string(command) == "read"             ? zun::cli::RunReadCommand
                                                         : zun::cli::RunVerifyCommand;
        const std::string trace = Path(std::string(command) + ".vcd");
        const std::string file = std::string(command) == "read" ? Path("backup.bin") : Path("remote.eep");
        EXPECT_EQ(Run(run, {"--port", "SIM", "--sim-fault", "protect-page=0", "--trace", trace, file}),
                  std::string(command) == "write"      ? 3
                      : std::string(command) == "read" ? 0
                                                       : 3)
            << command << ": " << err_.str();
        const auto bytes = ReadFile(trace);
        const std::string vcd(bytes.begin(), bytes.end());
        EXPECT_EQ(vcd.rfind("$comment ZUN Programmer bus trace", 0), 0u) << command;
        EXPECT_NE(vcd.find("$var wire 1 $ sda_read $end"), std::string::npos) << command;
        EXPECT_FALSE(fs::exists(trace + ".part")) << command;
    }
    EXPECT_EQ(Run(zun::cli::RunWriteCommand,
                  {"--port", "SIM", "--trace", Path("no-such-folder/t.vcd"), Path("remote.eep")}),
              zun::exit_status::kCannotCreate);
    EXPECT_NE(err_.str().find("cannot write the bus trace"), std::string::npos) << err_.str();
}

}  // namespace
