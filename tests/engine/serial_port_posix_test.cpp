#include "serial_lines.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zun {
namespace {

struct NameCase {
    const char* portName;
    const char* device;
};

class PortNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PortNames, ComNamesAreTheSerialPortsOtherNamesThemselves) {
    EXPECT_EQ(SerialDeviceForPortName(GetParam().portName), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortNames,
    ::testing::Values(NameCase{"COM1", "/dev/ttyS0"}, NameCase{"COM1:", "/dev/ttyS0"},
                      NameCase{"COM4", "/dev/ttyS3"}, NameCase{"COM10", "/dev/ttyS9"},
                      NameCase{"/dev/ttyUSB0", "/dev/ttyUSB0"}, NameCase{"COM0", "COM0"},
                      NameCase{"COM01", "COM01"}, NameCase{"COM", "COM"}, NameCase{"COM:", "COM:"},
                      NameCase{"COM1x", "COM1x"}, NameCase{"COM-1", "COM-1"},
                      NameCase{"usb", "usb"}, NameCase{"USB", "USB"}, NameCase{"", ""}));

int OpenDescriptorCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr) ++count;
        closedir(dir);
    }
    return count;
}

TEST(SystemSerialPort, MissingDeviceGivesTheSystemsReasonAndLeavesNothingOpen) {
    const int before = OpenDescriptorCount();
    std::string error;
    EXPECT_EQ(OpenSystemSerialPort("/dev/zun-no-such-port", error), nullptr);
    EXPECT_NE(error.find("/dev/zun-no-such-port"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST(SystemSerialPort, FileThatIsNoTerminalIsRefused) {
    char path[] = "/tmp/zun-serial-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    const int before = OpenDescriptorCount();
    std::string error;
    EXPECT_EQ(OpenSystemSerialPort(path, error), nullptr);
    EXPECT_NE(error.find("not a serial port"), std::string::npos) << error;
    EXPECT_EQ(OpenDescriptorCount(), before);
    unlink(path);
}

TEST(SystemSerialPort, PermissionDeniedNamesTheGroupThatOwnsTheDevice) {
    char path[] = "/tmp/zun-serial-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(chmod(path, 0), 0);
    struct stat info {};
    ASSERT_EQ(stat(path, &info), 0);
    const group* owner = getgrgid(info.st_gid);
    ASSERT_NE(owner, nullptr);
    const std::string expected = std::string("Permission denied.*group \"") + owner->gr_name + "\"";
    // The superuser is never refused, so the check runs as an ordinary user in a child process.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setuid(65534) != 0) std::exit(2);
            std::string error;
            const bool opened = OpenSystemSerialPort(path, error) != nullptr;
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(opened ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), expected);
    unlink(path);
}

// A pseudo-terminal stands in for a serial port: it opens and configures like one, although it
// has no modem lines.
class PseudoTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        const char* name = ptsname(master_);
        ASSERT_NE(name, nullptr);
        device_ = name;
    }
    void TearDown() override {
        if (master_ >= 0) close(master_);
    }

    int master_ = -1;
    std::string device_;
};

TEST_F(PseudoTerminal, SecondOpenFailsUntilTheFirstCloses) {
    std::string error;
    auto first = OpenSystemSerialPort(device_, error);
    ASSERT_NE(first, nullptr) << error;
    std::string secondError;
    EXPECT_EQ(OpenSystemSerialPort(device_, secondError), nullptr);
    EXPECT_FALSE(secondError.empty());
    first.reset();
    auto again = OpenSystemSerialPort(device_, error);
    EXPECT_NE(again, nullptr) << error;
}

TEST_F(PseudoTerminal, RefusedModemCallsAreReported) {
    std::string error;
    auto port = OpenSystemSerialPort(device_, error);
    ASSERT_NE(port, nullptr) << error;
    EXPECT_FALSE(port->SetRts(true));
    bool ok = true;
    port->ReadCts(ok);
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace zun
