#pragma once

// A recording of a driver library's calls, shared by the benchmark program and a recorder library
// that the engine loads in place of the driver (the vendor's, libftdi1): the recorder passes every
// call on to the fake driver, or passes it on and writes it down, or answers it from the calls
// written down. Call is the driver's record of one call: its entry, its status and the simulated
// time it took (micros).

#include "zun/engine/sim/simulated_clock.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zun::bench {

template <typename CallType>
struct CallRecording {
    using Call = CallType;

    enum class Mode : std::uint8_t {
        PassOn,  // every call goes to the fake driver
        Record,  // every call goes to the fake driver and is written down
        PlayBack,  // every call is answered from the calls written down, without any driver
    };
    Mode mode = Mode::PassOn;
    std::vector<Call> calls;
    // The simulated clock of the box while recording, of the engine while playing back.
    sim::SimulatedClock* clock = nullptr;
    // Playback: the next call, and whether a call other than the recorded one was made.
    std::size_t next = 0;
    bool departed = false;

    void Record(sim::SimulatedClock& boxClock)
    {
        mode = Mode::Record;
        calls.clear();
        clock = &boxClock;
    }
    void PlayBack(sim::SimulatedClock& engineClock)
    {
        mode = Mode::PlayBack;
        clock = &engineClock;
        next = 0;
        departed = false;
    }
    void PassOn()
    {
        mode = Mode::PassOn;
        clock = nullptr;
    }
    // Every recorded call was played, in its order, and no other.
    bool PlayedFaithfully() const { return !departed && next == calls.size(); }

    // ---- For the recorder --------------------------------------------------------------------

    std::uint64_t Now() const { return clock != nullptr ? clock->Micros() : 0; }

    // Playing back: the recorded call that answers one of 'entry', after its time has passed on
    // the engine's clock; 'departed' when the recording has no such call at this point. Null when
    // not playing back.
    template <typename Entry>
    const Call* PlayBackCall(Entry entry, const Call& departedCall)
    {
        if (mode != Mode::PlayBack)
            return nullptr;
        if (next >= calls.size() || calls[next].entry != entry) {
            departed = true;
            return &departedCall;
        }
        const Call& call = calls[next++];
        if (clock != nullptr)
            clock->Advance(call.micros);
        return &call;
    }
};

// A call of 'entry' with its integer arguments, as a recorder writes it down.
template <typename Call, typename Entry, typename Argument>
Call CallOf(Entry entry, Argument first, Argument second)
{
    Call call;
    call.entry = entry;
    call.first = first;
    call.second = second;
    return call;
}

// One call passed on to the fake driver, written down with its answers when recording.
template <typename Recording>
class PassedOnCall {
public:
    using Call = typename Recording::Call;

    // 'call' carries the entry and the arguments.
    PassedOnCall(Recording* recording, Call call)
        : recording_(recording != nullptr && recording->mode == Recording::Mode::Record ? recording
                                                                                        : nullptr),
          call_(std::move(call)), started_(recording_ != nullptr ? recording_->Now() : 0)
    {}
    PassedOnCall(const PassedOnCall&) = delete;
    PassedOnCall& operator=(const PassedOnCall&) = delete;

    bool IsRecording() const { return recording_ != nullptr; }
    Call& Written() { return call_; }

    template <typename Status>
    Status Finish(Status status)
    {
        if (recording_ != nullptr) {
            call_.status = status;
            call_.micros = recording_->Now() - started_;
            recording_->calls.push_back(std::move(call_));
        }
        return status;
    }

private:
    Recording* recording_;
    Call call_;
    std::uint64_t started_;
};

}  // namespace zun::bench
