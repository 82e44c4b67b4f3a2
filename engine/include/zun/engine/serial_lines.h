#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zun {

// A serial port used as four independent lines: two modem-control outputs and two modem-status
// inputs. No data byte is ever sent or received. Every change is one system call that takes effect
// before it returns, and every reading one system call that reports the line as it is now.
class SerialLines {
public:
    virtual ~SerialLines() = default;

    // Assert (true) or clear (false) the output. Returns false when the system refused the call.
    virtual bool SetRts(bool on) = 0;
    virtual bool SetDtr(bool on) = 0;
    // Whether the input is on; false in 'ok' when the system could not read the modem status.
    virtual bool ReadCts(bool& ok) = 0;
    virtual bool ReadDsr(bool& ok) = 0;
    // The system's words for the last call that failed ("ioctl TIOCMBIS: Input/output error");
    // empty when none did or the port cannot tell.
    virtual std::string FailureText() const { return {}; }
};

// Opens a serial device by name for exclusive use, configured as 9600 8N1, raw, without flow
// control, with zero timeouts. Returns null and the system's reason in 'error' when it cannot.
using SerialPortOpener =
    std::function<std::unique_ptr<SerialLines>(const std::string& portName, std::string& error)>;

// The platform's own serial ports (one implementation file per operating system).
std::unique_ptr<SerialLines> OpenSystemSerialPort(const std::string& portName, std::string& error);

// The device that a port name opens on this platform: "COMn" and "COMn:" name the n-th serial port,
// any other name is taken as the device's own name.
std::string SerialDeviceForPortName(const std::string& portName);

}  // namespace zun
