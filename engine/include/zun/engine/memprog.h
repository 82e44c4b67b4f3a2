#pragma once

#include "zun/engine/bus_trace.h"
#include "zun/engine/failure_detail.h"
#include "zun/engine/memory_probe.h"
#include "zun/engine/serial_lines.h"
#include "zun/engine/timing.h"
#include "zun/engine/usb_driver_route.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zun {

class MillisecondClock;
class ProgrammerLink;
class ProgressHost;

// Result of a programming cycle.
enum ResultCode : std::uint8_t {
    ResultOk = 0,  // every page written and the whole memory read back equal to the image
    ResultPortError = 1,  // the link did not open
    ResultInitError = 2,  // the bus did not come free at the start of the cycle
    ResultMemoryError = 3,  // a page was not accepted, or the read-back failed to start or differed
};

// The programmer engine: writes a memory image into the remote's serial EEPROM through the
// programmer box and proves the write by reading the whole memory back.
//
// "USB" (exactly) as the port name selects the USB bit-bang link; any other name is a serial port.
// The link is chosen when it opens, so a port change during a cycle cannot split it between links.
// No operation throws; every outcome is a result code.
class TMemProg {
public:
    explicit TMemProg(ProgressHost* progress);
    virtual ~TMemProg();
    TMemProg(const TMemProg&) = delete;
    TMemProg& operator=(const TMemProg&) = delete;

    const std::string& PortName() const { return portName_; }
    void SetPortName(std::string portName) { portName_ = std::move(portName); }

    // The image to write, filled by the caller; the engine never changes it.
    std::vector<std::uint8_t>& Image() { return image_; }
    const std::vector<std::uint8_t>& Image() const { return image_; }

    std::uint8_t LinePolarity() const { return linePolarity_; }
    std::uint8_t DeviceIndex() const { return deviceIndex_; }

    // One programming cycle: open the link, free the bus, write every page with acknowledge
    // polling, read the whole memory back and compare, close the link.
    std::uint8_t ProgramMemory();

    // Reads the whole memory into 'memory' (a backup before an update): the random-read set-up and
    // one sequential read of all pages, as the verify pass reads, then STOP.
    std::uint8_t ReadMemory(std::vector<std::uint8_t>& memory);

    // Reads the whole memory as ReadMemory does and compares all of it with the image (its bytes,
    // 0xFF past its end), writing nothing: 0 equal, 3 different or not read, 1 and 2 as a cycle.
    std::uint8_t VerifyMemory();
    // The same, keeping the bytes read in 'memory' (all 2048, equal or not; empty when the read
    // failed) for a listing of the differences.
    std::uint8_t VerifyMemory(std::vector<std::uint8_t>& memory);

    // Looks at the remote without writing to it: opens the link, frees the bus as a cycle does,
    // addresses each of the eight 256-byte blocks of a 24C16 (START, its control byte for writing,
    // STOP) and notes which acknowledged, closes the link. Failure() and Trace() keep the last
    // cycle's, read's or verification's.
    ProbeOutcome ProbeMemory();

    // Why the last cycle, read or verification did not end in 0; Phase::None after a success.
    const FailureDetail& Failure() const { return failure_; }

    // What the last cycle, read or verification drove onto the bus and read back. Recording is on
    // unless switched off.
    const BusTrace& Trace() const { return trace_; }
    void SetTracing(bool on) { trace_.SetEnabled(on); }

    // Why the link last failed to open, in the system's words; empty when it opened.
    const std::string& LinkError() const { return linkError_; }
    // Between cycles no link is open and the USB driver library is not bound.
    bool LinkOpen() const;
    // The USB driver route the last opening of the USB link chose (the first whose library loads),
    // as it worked until the link closed, e.g. "libftdi1 (libftdi1.so.2), asynchronous transfers";
    // empty when none loaded or no USB link was opened.
    const std::string& UsbDriverName() const { return usbDriverName_; }

    // Seams: how serial ports are opened, the USB driver routes in the order they are tried, and
    // the clock of the interval timers. The defaults are the system's own.
    void SetSerialPortOpener(SerialPortOpener opener);
    void SetUsbDriverRoutes(ftdi::DriverRoutes routes);
    void SetClock(const MillisecondClock* clock);
    // The clock the engine's interval timers measure with.
    const MillisecondClock& Clock() const { return pollTimer_.Clock(); }

private:
    // Opens the link, frees the bus, runs the memory work, closes the link: the result code. The
    // bus trace records it unless 'traced' is false, in which case the last one is kept.
    std::uint8_t RunCycle(const std::function<bool()>& memoryWork, bool traced = true);
    bool OpenLink(bool traced);
    void CloseLink() noexcept;
    bool RecoverBus();
    bool BeginRandomRead(std::uint8_t mode);
    bool WriteAndVerify();
    bool ReadAll(std::vector<std::uint8_t>& memory);
    // The detail's record of a failed transaction at 'address': the refused byte, a failed call.
    void NoteTransactionFailure(FailureDetail::Phase phase, std::uint32_t address);
    void NoteLinkFailure();
    // The bytes read back from address 0 against the image; false, with the detail's record of the
    // differences, when they differ.
    bool CompareWithImage(const std::vector<std::uint8_t>& readBack);
    void SetProgressRange(int maximum);
    void SetProgress(int position);
    void ProcessPendingMessages();

    TTiming pollTimer_;
    TTiming readBackTimer_;
    ProgressHost* progress_;
    std::unique_ptr<ProgrammerLink> link_;  // null while no link is open
    std::vector<std::uint8_t> image_;
    std::uint8_t linePolarity_ = 1;
    std::uint8_t deviceIndex_ = 5;
    std::string portName_ = "COM1:";
    std::string linkError_;
    SerialPortOpener serialPortOpener_;
    ftdi::DriverRoutes usbDriverRoutes_;
    std::string usbDriverName_;
    bool cycleRunning_ = false;
    FailureDetail failure_;
    BusTrace trace_;
};

}  // namespace zun
