/*
 * Tests the POSIX serial port against the real system: how port names map to devices, how failed
 * opens are reported, and which terminal settings an open leaves. The failing opens use a missing
 * path and temporary files, with the descriptor count compared before and after where a leak could
 * show. The tests that need a working port open the slave of a pseudo-terminal and look at its
 * settings through the master.
 */
#include "open_descriptors.h"
#include "pseudo_terminal.h"
#include "zun/engine/serial_lines.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace zun {
namespace {

struct NameCase {
    const char* portName;
    const char* device;
};

class PortNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PortNames, ComNamesAreTheSerialPortsOtherNamesThemselves)
{
    EXPECT_EQ(SerialDeviceForPortName(GetParam().portName), GetParam().device);
}

// The device number is one less than the COM number, so COM10 becomes /dev/ttyS9 and COM0 has no
// counterpart. A colon is accepted only after a valid number, which is why "COM:" stays as it is.
INSTANTIATE_TEST_SUITE_P(Cases, PortNames,
                         ::testing::Values(NameCase{"COM1", "/dev/ttyS0"}, NameCase{"COM1:", "/dev/ttyS0"},
                                           NameCase{"COM4", "/dev/ttyS3"}, NameCase{"COM10", "/dev/ttyS9"},
                                           NameCase{"/dev/ttyUSB0", "/dev/ttyUSB0"}, NameCase{"COM0", "COM0"},
                                           NameCase{"COM01", "COM01"}, NameCase{"COM", "COM"},
                                           NameCase{"COM:", "COM:"}, NameCase{"COM1x", "COM1x"},
                                           NameCase{"COM-1", "COM-1"}, NameCase{"usb", "usb"},
                                           NameCase{"com1", "com1"}, NameCase{"USB", "USB"},
                                           NameCase{"", ""}));

using test::OpenDescriptorCount;

TEST(SystemSerialPort, MissingDeviceGivesTheSystemsReasonAndLeavesNothingOpen)
{
    const int before = OpenDescriptorCount();
    std::string error;
    EXPECT_EQ(OpenSystemSerialPort("/dev/zun-no-such-port", error), nullptr);
    EXPECT_NE(error.find("/dev/zun-no-such-port"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST(SystemSerialPort, FileThatIsNoTerminalIsRefused)
{
    // mkstemp writes the final name over the X characters, so this must be a writable array.
    char path[] = "/tmp/zun-serial-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Closed before the count is taken, so that only a descriptor left by the refused open can
    // change it.
    close(fd);
    const int before = OpenDescriptorCount();
    std::string error;
    EXPECT_EQ(OpenSystemSerialPort(path, error), nullptr);
    EXPECT_NE(error.find("not a serial port"), std::string::npos) << error;
    EXPECT_EQ(OpenDescriptorCount(), before);
    unlink(path);
}

TEST(SystemSerialPort, PermissionDeniedNamesTheGroupThatOwnsTheDevice)
{
    char path[] = "/tmp/zun-serial-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // With no permission bits set, even the file's owner is refused.
    ASSERT_EQ(chmod(path, 0), 0);
    struct stat info {};
    ASSERT_EQ(stat(path, &info), 0);
    // The group is read from the file itself, because some directories pass on their own group
    // instead of the user's.
    const group* owner = getgrgid(info.st_gid);
    ASSERT_NE(owner, nullptr);
    // A regular expression that is matched against what the child prints to stderr. The child
    // exits with 0 if the open was refused, 1 if it succeeded and 2 if it could not give up
    // superuser rights.
    const std::string expected = std::string("Permission denied.*group \"") + owner->gr_name + "\"";
    // The superuser is never refused, so the check runs as an ordinary user in a child process.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setuid(65534) != 0)
                std::exit(2);
            std::string error;
            const bool opened = OpenSystemSerialPort(path, error) != nullptr;
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(opened ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), expected);
    unlink(path);
}

using test::PseudoTerminal;

TEST_F(PseudoTerminal, SecondOpenFailsUntilTheFirstCloses)
{
    std::string error;
    auto first = OpenSystemSerialPort(device_, error);
    ASSERT_NE(first, nullptr) << error;
    std::string secondError;
    EXPECT_EQ(OpenSystemSerialPort(device_, secondError), nullptr);
    EXPECT_FALSE(secondError.empty());
    // Destroying the port object is what closes the device and ends its exclusive use.
    first.reset();
    auto again = OpenSystemSerialPort(device_, error);
    EXPECT_NE(again, nullptr) << error;
}

TEST_F(PseudoTerminal, OpenConfiguresRawNineSixHundredEightNOneWithoutFlowControlOrHangUp)
{
    // Settings the open has to undo: cooked input with echo, another speed and framing, hardware
    // and software flow control, hang-up (RTS and DTR dropped) on close, blocking reads.
    termios before{};
    ASSERT_EQ(tcgetattr(master_, &before), 0);
    // Each setting here is the opposite of what is checked after the open, so a setting that the
    // open failed to touch makes the test fail.
    before.c_cflag |= HUPCL | CRTSCTS | PARENB | CSTOPB;
    before.c_cflag &= ~static_cast<tcflag_t>(CLOCAL);
    before.c_lflag |= ICANON | ECHO | ISIG;
    before.c_iflag |= IXON | IXOFF;
    before.c_cc[VMIN] = 1;
    before.c_cc[VTIME] = 5;
    ASSERT_EQ(cfsetspeed(&before, B38400), 0);
    ASSERT_EQ(tcsetattr(master_, TCSANOW, &before), 0);

    std::string error;
    auto port = OpenSystemSerialPort(device_, error);
    ASSERT_NE(port, nullptr) << error;
    termios after{};
    ASSERT_EQ(tcgetattr(master_, &after), 0);
    EXPECT_EQ(cfgetospeed(&after), static_cast<speed_t>(B9600));
    EXPECT_EQ(cfgetispeed(&after), static_cast<speed_t>(B9600));
    EXPECT_EQ(after.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(after.c_cflag & (PARENB | CSTOPB | CRTSCTS | HUPCL), 0u);
    // With CLOCAL set the terminal driver ignores the carrier line, which a programmer box need
    // not provide.
    EXPECT_NE(after.c_cflag & CLOCAL, 0u);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(after.c_iflag & (IXON | IXOFF | IXANY), 0u);
    // With both values at 0 a read returns at once with whatever has arrived, even if that is
    // nothing.
    EXPECT_EQ(after.c_cc[VMIN], 0);
    EXPECT_EQ(after.c_cc[VTIME], 0);
}

TEST_F(PseudoTerminal, RefusedModemCallsAreReported)
{
    std::string error;
    auto port = OpenSystemSerialPort(device_, error);
    ASSERT_NE(port, nullptr) << error;
    // A pseudo-terminal has no modem lines, so the system refuses the call and the port has to
    // pass that on.
    EXPECT_FALSE(port->SetRts(true));
    // Starts as true, so a reading that fails without touching the flag is caught.
    bool ok = true;
    port->ReadCts(ok);
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace zun
