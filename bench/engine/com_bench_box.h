#pragma once

#include "zun/engine/serial_lines.h"
#include "zun/engine/sim/eeprom_model.h"
#include "zun/engine/sim/sim_serial_lines.h"
#include "zun/engine/sim/simulated_clock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zun::bench {

// One call of the engine on a serial port's lines; a reading with the answer it got.
enum class PortCall : std::uint8_t {
    RtsOff,
    RtsOn,
    DtrOff,
    DtrOn,
    CtsOff,
    CtsOn,
    DsrOff,
    DsrOn
};

// A programmer box on a simulated serial port with a 24C16 behind it, as a user plugs it in:
// memory erased, clock at 0. Every line call costs kSerialCallMicros of simulated time. When
// 'recording' is given, every call the engine makes on the port is written down in it.
class ComBox {
public:
    explicit ComBox(std::vector<PortCall>* recording = nullptr);
    ComBox(const ComBox&) = delete;
    ComBox& operator=(const ComBox&) = delete;

    SerialPortOpener Opener();
    // The port's lines as the engine would drive them, without the engine.
    std::unique_ptr<SerialLines> OpenDirect();

    sim::SimulatedClock clock;
    sim::Eeprom24C16Model model{clock};
    sim::SimSerialLines::Counters counters;

private:
    std::vector<PortCall>* recording_;
};

// Makes the recorded calls on a port, in order: the simulated device's share of a cycle.
void ReplayPortCalls(const std::vector<PortCall>& calls, SerialLines& port);

// A port that does nothing: replayed into, it measures what the replay itself costs (reading the
// recording, choosing the call, calling through the interface), to be taken off the device's share.
class NullSerialLines final : public SerialLines {
public:
    bool SetRts(bool) override { return true; }
    bool SetDtr(bool) override { return true; }
    bool ReadCts(bool& ok) override { return ok = true; }
    bool ReadDsr(bool& ok) override { return ok = true; }
};

// The answers of a recorded cycle's port, as a playback needs them. It outlives the ports that play
// it (the engine closes its port with the cycle) and tells afterwards whether the playback took the
// recorded path.
class PortPlayback {
public:
    explicit PortPlayback(const std::vector<PortCall>& calls);

    // Back to the start, for another cycle on 'clock'.
    void Rewind(sim::SimulatedClock& clock);
    // The same number of line changes and readings as recorded, every reading of the recorded
    // line, and no reading past the recorded ones.
    bool Faithful() const;

private:
    friend class PlaybackSerialLines;
    enum class Line : std::uint8_t {
        Cts,
        Dsr
    };
    struct Reading {
        Line line;
        bool on;
    };

    std::vector<Reading> readings_;
    std::uint64_t recordedCalls_ = 0;
    sim::SimulatedClock* clock_ = nullptr;
    std::uint64_t calls_ = 0;
    std::size_t nextReading_ = 0;
    bool departed_ = false;
};

// A port that plays a recorded cycle back with as little work as possible, so that the engine
// takes exactly the recorded path while the device's work all but disappears: a line change is
// only counted; a reading sets the clock to the calls so far times a line call's cost (the engine
// looks at its clock only between readings) and returns the recorded answer.
class PlaybackSerialLines final : public SerialLines {
public:
    explicit PlaybackSerialLines(PortPlayback& playback) : playback_(playback) {}

    bool SetRts(bool) override
    {
        ++playback_.calls_;
        return true;
    }
    bool SetDtr(bool) override
    {
        ++playback_.calls_;
        return true;
    }
    bool ReadCts(bool& ok) override { return Answer(PortPlayback::Line::Cts, ok); }
    bool ReadDsr(bool& ok) override { return Answer(PortPlayback::Line::Dsr, ok); }

private:
    bool Answer(PortPlayback::Line line, bool& ok);

    PortPlayback& playback_;
};

// Line calls of the COM link's byte and bus conditions, counted on the engine's own link against
// the model over a page write and a read of that page.
struct ComCallCosts {
    double perByte = 0.0;  // mean over the bytes of a page written and read back
    std::uint64_t perStart = 0;
    std::uint64_t perStop = 0;
};
ComCallCosts MeasureComCallCosts();

}  // namespace zun::bench
