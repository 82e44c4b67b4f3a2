#pragma once

#include "zun/engine/serial_lines.h"
#include "zun/engine/sim/bus_endpoint.h"

#include <cstdint>

namespace zun::sim {

// A serial port whose lines are wired to a simulated bus the way the programmer box wires them:
// RTS -> SCL, DTR -> SDA, CTS <- SDA, DSR <- SCL. Every call costs callMicros of simulated time and
// counts as one bus operation; once the bus reports a disconnect every call fails.
class SimSerialLines final : public SerialLines {
public:
    struct Counters {
        std::uint64_t rtsChanges = 0;
        std::uint64_t dtrChanges = 0;
        std::uint64_t ctsReadings = 0;
        std::uint64_t dsrReadings = 0;
        std::uint64_t Total() const { return rtsChanges + dtrChanges + ctsReadings + dsrReadings; }
    };

    explicit SimSerialLines(BusEndpoint& bus, std::uint64_t callMicros = 20, Counters* counters = nullptr);

    bool SetRts(bool on) override;
    bool SetDtr(bool on) override;
    bool ReadCts(bool& ok) override;
    bool ReadDsr(bool& ok) override;
    std::string FailureText() const override;

private:
    bool Call();

    BusEndpoint& bus_;
    std::uint64_t callMicros_;
    Counters* counters_;
    // The host's outputs start released, as the bus idles.
    int rts_ = 1;
    int dtr_ = 1;
    bool disconnected_ = false;
};

}  // namespace zun::sim
