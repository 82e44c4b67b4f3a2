#include "zun/engine/sim/sim_serial_lines.h"

namespace zun::sim {

SimSerialLines::SimSerialLines(BusEndpoint& bus, std::uint64_t callMicros, Counters* counters)
    : bus_(bus), callMicros_(callMicros), counters_(counters)
{}

bool SimSerialLines::Call()
{
    // The call takes its time whether or not the box is still there, so a loop bounded by a
    // timer always ends.
    bus_.AdvanceMicros(callMicros_);
    if (bus_.ConsumeOperation())
        return true;
    disconnected_ = true;
    return false;
}

// An asserted RTS or DTR releases the box's driver on SCL or SDA (level 1).
bool SimSerialLines::SetRts(bool on)
{
    if (counters_ != nullptr)
        ++counters_->rtsChanges;
    if (!Call())
        return false;
    rts_ = on ? 1 : 0;
    bus_.Drive(rts_, dtr_);
    return true;
}

bool SimSerialLines::SetDtr(bool on)
{
    if (counters_ != nullptr)
        ++counters_->dtrChanges;
    if (!Call())
        return false;
    dtr_ = on ? 1 : 0;
    bus_.Drive(rts_, dtr_);
    return true;
}

std::string SimSerialLines::FailureText() const
{
    return disconnected_ ? "the programmer box is not connected" : std::string();
}

// CTS is on while SDA is high, DSR while SCL is high.
bool SimSerialLines::ReadCts(bool& ok)
{
    if (counters_ != nullptr)
        ++counters_->ctsReadings;
    ok = Call();
    return ok && bus_.Sense().sda == 1;
}

bool SimSerialLines::ReadDsr(bool& ok)
{
    if (counters_ != nullptr)
        ++counters_->dsrReadings;
    ok = Call();
    return ok && bus_.Sense().scl == 1;
}

}  // namespace zun::sim
