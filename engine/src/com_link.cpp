#include "zun/engine/com_link.h"

#include "zun/engine/bus_trace.h"
#include "zun/engine/clock.h"
#include "zun/engine/timing.h"

#include <utility>

namespace zun {

ComLink::ComLink(std::string portName, std::uint8_t linePolarity, const SerialPortOpener& opener,
                 TTiming& pollTimer)
    : ProgrammerLink(pollTimer), portName_(std::move(portName)), polarity_(linePolarity), opener_(opener)
{}

ComLink::~ComLink()
{
    Close();
}

bool ComLink::Open()
{
    Close();
    openError_.clear();
    if (opener_)
        port_ = opener_(portName_, openError_);
    if (!port_) {
        if (openError_.empty())
            openError_ = "the port cannot be opened";
        return false;
    }
    openError_.clear();
    ClearFailure();
    traceLevels_ = BusTrace::kRecordedHigh;
    SetDataLine(1);
    SetClockLine(1);
    return true;
}

void ComLink::Close()
{
    if (!port_)
        return;
    // Leave the bus idle (both lines released) for whatever the box does next.
    SetDataLine(1);
    SetClockLine(1);
    port_.reset();
}

// A level v drives its line asserted unless (v XOR polarity) is 1. A call the system refuses marks
// the link as failed: the port is going, and nothing read from it from then on can be trusted.
void ComLink::DriveLine(bool (SerialLines::*setLine)(bool), const char* call, std::uint8_t traceBit,
                        int level)
{
    if (!port_)
        return;
    if (!((*port_).*setLine)(((level ^ polarity_) & 1) == 0)) {
        MarkFailed(call, port_->FailureText());
        return;
    }
    Trace(traceBit, level, BusTrace::LineCall::Drive);
}

void ComLink::Trace(std::uint8_t bit, int level, BusTrace::LineCall call)
{
    if (trace_ == nullptr)
        return;
    traceLevels_ = static_cast<std::uint8_t>(level != 0 ? traceLevels_ | bit : traceLevels_ & ~bit);
    trace_->RecordLevels(pollTimer_.Clock().NowNanoseconds(), traceLevels_, call);
}

void ComLink::SetClockLine(int level)
{
    DriveLine(&SerialLines::SetRts, "SetRts", BusTrace::kSclDriven, level);
}

void ComLink::SetDataLine(int level)
{
    DriveLine(&SerialLines::SetDtr, "SetDtr", BusTrace::kSdaDriven, level);
}

// A status bit that is on reads as raw 0, off as raw 1; the level is raw XOR polarity.
// A modem-status call that fails reads as a released line (1), which is also what an erased byte
// or a missing acknowledge reads as; the link is marked as failed so that no transaction takes
// that reading for the bus.
int ComLink::ReadLine(bool (SerialLines::*readStatus)(bool&), const char* call, std::uint8_t traceBit,
                      BusTrace::LineCall traced)
{
    if (!port_)
        return 1;
    bool ok = true;
    const bool on = ((*port_).*readStatus)(ok);
    if (!ok) {
        MarkFailed(call, port_->FailureText());
        return 1;
    }
    const int level = (on ? 0 : 1) ^ (polarity_ & 1);
    Trace(traceBit, level, traced);
    return level;
}

int ComLink::ReadDataLine()
{
    return ReadLine(&SerialLines::ReadCts, "ReadCts", BusTrace::kSdaRead, BusTrace::LineCall::ReadData);
}

int ComLink::ReadClockLine()
{
    return ReadLine(&SerialLines::ReadDsr, "ReadDsr", BusTrace::kSclRead, BusTrace::LineCall::ReadClock);
}

int ComLink::SampleDataLine()
{
    // The first reading after a change can still show the old level on a slow box; the second
    // is taken as the line's level.
    ReadDataLine();
    return ReadDataLine();
}

bool ComLink::BusStart()
{
    SetDataLine(1);
    SetClockLine(1);
    const int busFree = SampleDataLine();
    // The start condition goes out whatever the data line read: data falls while the clock is high.
    SetDataLine(0);
    SetClockLine(0);
    if (busFree == 1 && IsOpen() && !Failed())
        return true;
    BusStop();
    return false;
}

void ComLink::BusStop()
{
    // Data rises while the clock is high.
    SetClockLine(0);
    SetDataLine(0);
    SetClockLine(1);
    SetDataLine(1);
}

void ComLink::TransferByte(std::uint8_t& byte, std::uint8_t& ack)
{
    // Every bit is set up while the clock is low and sampled while it is high.
    std::uint8_t readBack = 0;
    for (int bit = 7; bit >= 0; --bit) {
        SetClockLine(0);
        SetDataLine((byte >> bit) & 1);
        SetClockLine(1);
        readBack = static_cast<std::uint8_t>((readBack << 1) | (SampleDataLine() & 1));
    }
    byte = readBack;
    SetClockLine(0);
    SetDataLine(ack == 1 ? 1 : 0);
    SetClockLine(1);
    ack = static_cast<std::uint8_t>(SampleDataLine() & 1);
    SetClockLine(0);
}

}  // namespace zun
