#pragma once

// The modem lines of a serial port at the level of its system calls. The test program that links
// modem_ioctl_fake.cpp defines ioctl itself, ahead of the C library's, so every ioctl that the
// engine's POSIX serial port makes passes through it. While recording, each call is noted and the
// modem-line requests are answered from the simulated lines below; every other request, and every
// call outside a recording, goes on to the system.

#include "zun/engine/sim/bus_endpoint.h"

#include <cstdint>
#include <vector>

namespace zun::test {

struct IoctlCall {
    unsigned long request = 0;
    int lines = 0;  // the line bits passed with TIOCMBIS and TIOCMBIC; 0 for other requests

    bool operator==(const IoctlCall& other) const { return request == other.request && lines == other.lines; }
};

struct FakeModem {
    bool recording = false;
    std::vector<IoctlCall> calls;
    int outputs = 0;  // TIOCM_RTS and TIOCM_DTR as the calls left them
    int inputs = 0;  // TIOCM_CTS and TIOCM_DSR as TIOCMGET reports them
    bool loopback = false;  // CTS follows DTR and DSR follows RTS: a box on an idle bus
    bool failReadings = false;  // TIOCMGET fails
    // A programmer box on the lines, with a bus behind it: RTS drives SCL and DTR SDA (on =
    // released), CTS shows SDA and DSR SCL; every modem call takes callMicros of the bus's time.
    sim::BusEndpoint* bus = nullptr;
    std::uint64_t callMicros = 20;
};

FakeModem& Modem();

}  // namespace zun::test
