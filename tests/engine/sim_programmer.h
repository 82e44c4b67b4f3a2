#pragma once

// Test harness for the programmer engine: a simulated 24C16 on a simulated clock, a serial-port
// opener wired to it the way the programmer box is wired, and a progress recorder. Reusable by the
// USB link's tests and by the benchmarks.

#include "zun/engine/memprog.h"
#include "zun/engine/progress_host.h"
#include "zun/engine/serial_lines.h"
#include "zun/engine/sim/eeprom_model.h"
#include "zun/engine/sim/sim_serial_lines.h"
#include "zun/engine/sim/simulated_clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zun::test {

// Records what the engine tells its host.
class RecordingProgress final : public ProgressHost {
public:
    void SetProgressRange(int maximum) override { ranges.push_back(maximum); }
    void SetProgressPosition(int position) override { positions.push_back(position); }
    void ProcessPendingMessages() override
    {
        ++pendingMessageCalls;
        if (onPendingMessages)
            onPendingMessages();
    }

    std::vector<int> ranges;
    std::vector<int> positions;
    int pendingMessageCalls = 0;
    // Runs where the window would process its messages (after every page).
    std::function<void()> onPendingMessages;
};

// A simulated serial port that reports its lifetime, so a test can tell that nothing stays open.
class TrackedSerialLines final : public SerialLines {
public:
    TrackedSerialLines(std::unique_ptr<SerialLines> inner, int& openCount)
        : inner_(std::move(inner)), openCount_(openCount)
    {
        ++openCount_;
    }
    ~TrackedSerialLines() override { --openCount_; }
    TrackedSerialLines(const TrackedSerialLines&) = delete;
    TrackedSerialLines& operator=(const TrackedSerialLines&) = delete;

    bool SetRts(bool on) override { return inner_->SetRts(on); }
    bool SetDtr(bool on) override { return inner_->SetDtr(on); }
    bool ReadCts(bool& ok) override { return inner_->ReadCts(ok); }
    bool ReadDsr(bool& ok) override { return inner_->ReadDsr(ok); }
    std::string FailureText() const override { return inner_->FailureText(); }

private:
    std::unique_ptr<SerialLines> inner_;
    int& openCount_;
};

// A programmer box with a 24C16 behind it, reachable through a serial-port opener. Every line
// call costs callMicros of simulated time; the model's write cycle runs on the same clock.
class SimProgrammer {
public:
    explicit SimProgrammer(std::uint64_t callMicrosPerLineCall = 20) : callMicros(callMicrosPerLineCall) {}
    SimProgrammer(const SimProgrammer&) = delete;
    SimProgrammer& operator=(const SimProgrammer&) = delete;

    // Opens a port on the simulated box whatever its name; refuses once the box is disconnected.
    SerialPortOpener Opener()
    {
        return [this](const std::string& portName, std::string& error) -> std::unique_ptr<SerialLines> {
            openedNames.push_back(portName);
            if (model.Disconnected()) {
                error = portName + ": the programmer box is not connected";
                return nullptr;
            }
            return std::make_unique<TrackedSerialLines>(
                std::make_unique<sim::SimSerialLines>(model, callMicros, &counters), openPorts);
        };
    }

    // Points the engine at this box: its serial ports and its clock.
    void Attach(TMemProg& prog, const std::string& portName = "SIM")
    {
        prog.SetSerialPortOpener(Opener());
        prog.SetClock(&clock);
        prog.SetPortName(portName);
    }

    // The box comes back after a disconnect: its line drivers idle (both lines released), and the
    // user takes longer to start the next cycle than any write cycle that this may have ended in.
    void Reconnect(std::uint64_t pauseMicros = 10000)
    {
        model.ClearFaults();
        model.Drive(1, 1);
        clock.Advance(pauseMicros);
    }

    sim::SimulatedClock clock;
    sim::Eeprom24C16Model model{clock};
    sim::SimSerialLines::Counters counters;
    std::uint64_t callMicros;
    int openPorts = 0;
    std::vector<std::string> openedNames;
};

// The memory a cycle should leave: the image's first 2048 bytes, 0xFF past its end.
inline std::vector<std::uint8_t> ExpectedMemory(const std::vector<std::uint8_t>& image,
                                                std::size_t size = sim::Eeprom24C16Model::kSize)
{
    std::vector<std::uint8_t> memory(size, 0xFF);
    for (std::size_t i = 0; i < size && i < image.size(); ++i)
        memory[i] = image[i];
    return memory;
}

// An image whose bytes differ from their neighbours and from the erased state.
inline std::vector<std::uint8_t> PatternImage(std::size_t length, std::uint8_t seed = 0)
{
    std::vector<std::uint8_t> image(length);
    for (std::size_t i = 0; i < length; ++i) {
        image[i] = static_cast<std::uint8_t>((i * 7 + seed) & 0x7E);
    }
    return image;
}

}  // namespace zun::test
