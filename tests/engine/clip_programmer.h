#pragma once

// The engine on either link to a programmer box whose clip takes remotes over simulated time (the
// family's chips, connected and taken off on the clock), for the probe and the series.

#include "cycle_links.h"
#include "sim_programmer.h"
#include "usb_routes.h"
#include "usb_test_support.h"
#include "zun/engine/memprog.h"
#include "zun/engine/serial_lines.h"
#include "zun/engine/sim/remote_bench.h"
#include "zun/engine/sim/remote_clip.h"
#include "zun/engine/sim/sim_serial_lines.h"
#include "zun/engine/sim/simulated_clock.h"

#include <memory>
#include <string>

namespace zun::test {

class ClipProgrammer {
public:
    explicit ClipProgrammer(const CycleLink& link, ProgressHost* progress = nullptr) : prog(progress)
    {
        prog.SetClock(&clock);
        if (link.usbRoute != nullptr) {
            prog.SetPortName("USB");
            UseRoute(prog, *link.usbRoute);
            FakeDriver().Reset(&clip);
        } else {
            prog.SetPortName("SIM");
            // The box's serial port opens until its cable is cut.
            prog.SetSerialPortOpener([this](const std::string& portName, std::string& error) {
                std::unique_ptr<SerialLines> port;
                if (clip.Disconnected())
                    error = portName + ": the programmer box is not connected";
                else
                    port = std::make_unique<sim::SimSerialLines>(clip, kLineCallMicros);
                return port;
            });
        }
    }
    ~ClipProgrammer() { FakeDriver().Reset(nullptr); }
    ClipProgrammer(const ClipProgrammer&) = delete;
    ClipProgrammer& operator=(const ClipProgrammer&) = delete;

    static constexpr std::uint64_t kLineCallMicros = 20;

    sim::SimulatedClock clock;
    sim::RemoteClip clip{clock};
    sim::RemoteBench bench{clock, clip};
    TMemProg prog;
};

}  // namespace zun::test
