// Serial ports on Windows: the modem lines through EscapeCommFunction and GetCommModemStatus,
// one call per change and one per reading.
#include "zun/engine/serial_lines.h"

#include "system_error_text_win.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

namespace zun {

namespace {

// Closes the port when the object goes.
class PortHandle {
public:
    explicit PortHandle(HANDLE handle) : handle_(handle) {}
    ~PortHandle()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    PortHandle(PortHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_HANDLE_VALUE; }
    PortHandle(const PortHandle&) = delete;
    PortHandle& operator=(const PortHandle&) = delete;
    PortHandle& operator=(PortHandle&&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

class WindowsSerialLines final : public SerialLines {
public:
    explicit WindowsSerialLines(PortHandle port) : port_(std::move(port)) {}

    bool SetRts(bool on) override { return Escape(on ? SETRTS : CLRRTS); }
    bool SetDtr(bool on) override { return Escape(on ? SETDTR : CLRDTR); }
    bool ReadCts(bool& ok) override { return ReadStatus(MS_CTS_ON, ok); }
    bool ReadDsr(bool& ok) override { return ReadStatus(MS_DSR_ON, ok); }
    std::string FailureText() const override { return failure_; }

private:
    bool Escape(DWORD function)
    {
        if (EscapeCommFunction(port_.get(), function) != FALSE)
            return true;
        failure_ = "EscapeCommFunction(" + std::to_string(function) + "): " + SystemErrorText(GetLastError());
        return false;
    }

    bool ReadStatus(DWORD bit, bool& ok)
    {
        DWORD status = 0;
        ok = GetCommModemStatus(port_.get(), &status) != FALSE;
        if (!ok)
            failure_ = "GetCommModemStatus: " + SystemErrorText(GetLastError());
        return ok && (status & bit) != 0;
    }

    PortHandle port_;
    std::string failure_;
};

// 9600 8N1 with fBinary the only flag: no parity check, no CTS/DSR output flow control, DTR and RTS
// control disabled so that the lines follow the escape calls alone, no DSR sensitivity, no XON/XOFF,
// no error-character replacement, no null stripping, no abort on error. The results of these calls
// are not looked at: a driver that refuses part of them still has working modem lines.
void configure(HANDLE port)
{
    DCB settings{};
    settings.DCBlength = sizeof(settings);
    GetCommState(port, &settings);
    settings.BaudRate = CBR_9600;
    settings.fBinary = TRUE;
    settings.fParity = FALSE;
    settings.fOutxCtsFlow = FALSE;
    settings.fOutxDsrFlow = FALSE;
    settings.fDtrControl = DTR_CONTROL_DISABLE;
    settings.fDsrSensitivity = FALSE;
    settings.fTXContinueOnXoff = FALSE;
    settings.fOutX = FALSE;
    settings.fInX = FALSE;
    settings.fErrorChar = FALSE;
    settings.fNull = FALSE;
    settings.fRtsControl = RTS_CONTROL_DISABLE;
    settings.fAbortOnError = FALSE;
    settings.ByteSize = 8;
    settings.Parity = NOPARITY;
    settings.StopBits = ONESTOPBIT;
    SetCommState(port, &settings);

    COMMTIMEOUTS timeouts{};  // all five 0
    SetCommTimeouts(port, &timeouts);
    SetCommMask(port, 0);
}

}  // namespace

std::unique_ptr<SerialLines> OpenSystemSerialPort(const std::string& portName, std::string& error)
{
    const std::string device = SerialDeviceForPortName(portName);
    // No sharing: a port that another program holds does not open.
    PortHandle port(
        CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (port.get() == INVALID_HANDLE_VALUE) {
        const DWORD reason = GetLastError();
        error = device + ": " + SystemErrorText(reason);
        if (reason == ERROR_ACCESS_DENIED)
            error += "; the port may be in use by another program";
        return nullptr;
    }
    configure(port.get());
    return std::make_unique<WindowsSerialLines>(std::move(port));
}

std::string SerialDeviceForPortName(const std::string& portName)
{
    // "COMn" and "COMn:" (n from 1) open as \\.\COMn: the plain name reaches only COM1 to COM9,
    // the device namespace every port. Every other name is a device name of its own.
    std::string_view name(portName);
    if (!name.empty() && name.back() == ':')
        name.remove_suffix(1);
    if (name.size() < 4 || name.size() > 7 || name.substr(0, 3) != "COM" || name[3] == '0')
        return portName;
    for (const char c : name.substr(3)) {
        if (c < '0' || c > '9')
            return portName;
    }
    return "\\\\.\\" + std::string(name);
}

}  // namespace zun
