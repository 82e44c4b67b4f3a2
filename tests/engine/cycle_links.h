#pragma once

// A whole cycle's programmer on either link: the 24C16 model behind the serial port, or behind the
// fake USB driver on one of its routes. Tests that must hold on every link take a row of kLinks.

#include "sim_programmer.h"
#include "usb_routes.h"
#include "usb_test_support.h"
#include "zun/engine/memprog.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zun::test {

struct CycleLink {
    const char* name;
    const UsbRoute* usbRoute;  // null: the serial port
};
inline void PrintTo(const CycleLink& link, std::ostream* os)
{
    *os << link.name;
}

inline const CycleLink kLinks[] = {
    {"Com", nullptr},
    {"UsbVendor", &kVendorRoute},
    {"UsbLibFtdi", &kLibFtdiRoute},
    {"UsbLibFtdiSync", &kLibFtdiSyncRoute},
};

// The engine wired to the box on the link; the fake driver forgets the box when this goes.
class LinkedProgrammer {
public:
    explicit LinkedProgrammer(const CycleLink& link, ProgressHost* progress = nullptr) : prog(progress)
    {
        if (link.usbRoute != nullptr) {
            box.Attach(prog, "USB");
            UseRoute(prog, *link.usbRoute);
            FakeDriver().Reset(&box.model, &box.clock);
        } else {
            box.Attach(prog, "SIM");
        }
    }
    ~LinkedProgrammer() { FakeDriver().Reset(nullptr); }
    LinkedProgrammer(const LinkedProgrammer&) = delete;
    LinkedProgrammer& operator=(const LinkedProgrammer&) = delete;

    SimProgrammer box;
    TMemProg prog;
};

}  // namespace zun::test
