#pragma once

#include "zun/engine/bus_trace.h"
#include "zun/engine/programmer_link.h"
#include "zun/engine/serial_lines.h"

#include <memory>
#include <string>

namespace zun {

// The programmer box on a serial port: RTS drives the clock (SCL), DTR the data line (SDA),
// CTS returns the data line and DSR the clock. The bus runs at the pace of the system calls.
class ComLink final : public ProgrammerLink {
public:
    ComLink(std::string portName, std::uint8_t linePolarity, const SerialPortOpener& opener,
            TTiming& pollTimer);
    ~ComLink() override;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return port_ != nullptr; }

    void SetClockLine(int level) override;
    void SetDataLine(int level) override;
    int ReadDataLine() override;
    int ReadClockLine() override;

    bool BusStart() override;
    void BusStop() override;
    void TransferByte(std::uint8_t& byte, std::uint8_t& ack) override;

private:
    // Each level is sampled twice in a row and only the second reading counts.
    int SampleDataLine();
    void DriveLine(bool (SerialLines::*setLine)(bool), const char* call, std::uint8_t traceBit, int level);
    int ReadLine(bool (SerialLines::*readStatus)(bool&), const char* call, std::uint8_t traceBit,
                 BusTrace::LineCall traced);
    // The trace's levels after a call that worked: 'bit' now at 'level'.
    void Trace(std::uint8_t bit, int level, BusTrace::LineCall call);

    std::string portName_;
    std::uint8_t polarity_;
    SerialPortOpener opener_;
    std::unique_ptr<SerialLines> port_;
    std::uint8_t traceLevels_ = 0;
};

}  // namespace zun
