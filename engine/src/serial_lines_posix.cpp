// Serial ports on Linux and other POSIX systems: the modem lines through ioctl, one call per
// change and one per reading.
#include "zun/engine/serial_lines.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <string_view>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace zun {

namespace {

std::string systemReason(int error)
{
    return std::strerror(error);
}

// Names the group that owns the device, so that a user refused access knows which group to join.
std::string permissionHint(const std::string& device)
{
    struct stat info {};
    if (::stat(device.c_str(), &info) != 0)
        return {};
    const group* owner = ::getgrgid(info.st_gid);
    if (owner == nullptr || owner->gr_name == nullptr)
        return {};
    return std::string("; the user may need to be a member of the group \"") + owner->gr_name
        + "\" that owns the device";
}

std::string openFailureText(const std::string& device, int error)
{
    std::string text = device + ": " + systemReason(error);
    if (error == EACCES || error == EPERM)
        text += permissionHint(device);
    return text;
}

// Closes the descriptor when the object goes; the port's exclusive claims end with it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

class PosixSerialLines final : public SerialLines {
public:
    explicit PosixSerialLines(FileDescriptor fd) : fd_(std::move(fd)) {}
    ~PosixSerialLines() override
    {
        // Give up the exclusive mode before the close; without it the next open of the device,
        // by us or anyone else, is refused until every holder has gone. Nothing to do if it fails.
        ::ioctl(fd_.get(), TIOCNXCL);
    }

    bool SetRts(bool on) override { return ChangeLine(TIOCM_RTS, on); }
    bool SetDtr(bool on) override { return ChangeLine(TIOCM_DTR, on); }
    bool ReadCts(bool& ok) override { return ReadLine(TIOCM_CTS, ok); }
    bool ReadDsr(bool& ok) override { return ReadLine(TIOCM_DSR, ok); }
    std::string FailureText() const override { return failure_; }

private:
    // One ioctl sets or clears just this line; reading the whole state and writing it back would
    // double the calls and could undo a change made in between.
    bool ChangeLine(int line, bool on)
    {
        int bits = line;
        if (::ioctl(fd_.get(), on ? TIOCMBIS : TIOCMBIC, &bits) == 0)
            return true;
        failure_ = std::string(on ? "ioctl TIOCMBIS: " : "ioctl TIOCMBIC: ") + systemReason(errno);
        return false;
    }

    // A failed reading is reported through 'ok'; the link then takes the line as released (1).
    bool ReadLine(int line, bool& ok)
    {
        int status = 0;
        ok = ::ioctl(fd_.get(), TIOCMGET, &status) == 0;
        if (!ok)
            failure_ = "ioctl TIOCMGET: " + systemReason(errno);
        return ok && (status & line) != 0;
    }

    FileDescriptor fd_;
    std::string failure_;
};

// 9600 8N1, raw, no flow control of either kind, reads that return at once. No byte is ever sent;
// the settings only make the configuration complete and keep the driver off the modem lines.
bool configure(int fd)
{
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return false;
    ::cfmakeraw(&settings);
    ::cfsetispeed(&settings, B9600);
    ::cfsetospeed(&settings, B9600);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    // Without HUPCL the close does not drop RTS and DTR: the box is left with the bus idle (both
    // lines high), as the link leaves it. A driver that refuses part of the settings still has
    // working modem lines, so the result is not a reason to give up the port.
    ::tcsetattr(fd, TCSANOW, &settings);
    return true;
}

}  // namespace

std::unique_ptr<SerialLines> OpenSystemSerialPort(const std::string& portName, std::string& error)
{
    const std::string device = SerialDeviceForPortName(portName);
    FileDescriptor port(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    const int fd = port.get();
    if (fd < 0) {
        error = openFailureText(device, errno);
        return nullptr;
    }
    // The advisory lock makes a second open by this program (or any program that locks its ports)
    // fail; TIOCEXCL makes the kernel refuse further opens of the terminal by others.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        error = device + ": "
            + (reason == EWOULDBLOCK ? std::string("the port is in use") : systemReason(reason));
        return nullptr;
    }
    if (!configure(fd) || ::ioctl(fd, TIOCEXCL) != 0) {
        const int reason = errno;
        error = device + ": not a serial port (" + systemReason(reason) + ")";
        return nullptr;
    }
    return std::make_unique<PosixSerialLines>(std::move(port));
}

std::string SerialDeviceForPortName(const std::string& portName)
{
    // "COMn" and "COMn:" (n from 1) are the n-th serial port, /dev/ttyS(n-1) by the usual
    // convention; every other name is a device path of its own (/dev/ttyUSB0, /dev/ttyACM0, ...).
    std::string_view name(portName);
    if (!name.empty() && name.back() == ':')
        name.remove_suffix(1);
    if (name.size() < 4 || name.size() > 7 || name.substr(0, 3) != "COM")
        return portName;
    unsigned number = 0;
    for (const char c : name.substr(3)) {
        if (c < '0' || c > '9')
            return portName;
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    if (number == 0 || name[3] == '0')
        return portName;
    return "/dev/ttyS" + std::to_string(number - 1);
}

}  // namespace zun
