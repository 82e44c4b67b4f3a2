#pragma once

#include <cstdint>

namespace zun::sim {

struct BusLevels {
    int scl = 1;
    int sda = 1;
};

// A simulated I2C bus as a programmer box's pins see it. Header-only on purpose: the fake USB
// driver library reaches the bus model through this interface alone.
class BusEndpoint {
public:
    virtual ~BusEndpoint() = default;
    // The host drives its two outputs (1 = released); returns the bus levels, the wired-AND of the
    // host's and the device's outputs, after the device has reacted.
    virtual BusLevels Drive(int hostScl, int hostSda) = 0;
    // The bus levels now, without changing what the host drives.
    virtual BusLevels Sense() = 0;
    // Counts one operation of the link on the bus (a line call, a USB exchange); false once the
    // box has been disconnected, after which the call fails and the bus is not touched.
    virtual bool ConsumeOperation() = 0;
    // Simulated time passes (the cost of a call or an exchange, the bit-bang clock).
    virtual void AdvanceMicros(std::uint64_t micros) = 0;
};

}  // namespace zun::sim
