#pragma once

#include "driver_recording.h"
#include "zun/engine/dynamic_library.h"
#include "zun/engine/ftdi_driver.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zun::bench {

// Puts a recorded sequence of driver calls through a driver library, in order, with the recorded
// arguments and states: the simulated device's share of a USB cycle (the fake driver and the model
// behind it), without the engine.
class DriverReplay {
public:
    explicit DriverReplay(std::vector<DriverCall> calls) : calls_(std::move(calls)) {}

    // Loads the library and binds its entry points; false when it cannot.
    bool Load(const std::string& path);
    void Unload();
    void Run();

private:
    std::vector<DriverCall> calls_;  // owned: the driver takes the states through a non-const pointer
    DynamicLibrary library_;
    ftdi::FunctionTable driver_;
    std::array<std::uint8_t, 65536> receiveBuffer_{};
};

}  // namespace zun::bench
