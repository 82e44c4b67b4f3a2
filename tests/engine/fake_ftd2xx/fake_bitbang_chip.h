#pragma once

// The USB interface chip as both fake driver libraries run it: synchronous bit-bang against a
// simulated I2C bus reached through sim::BusEndpoint alone.
//
// Bit bang as the chip does it: for every state written, all eight pins are sampled first and the
// state is applied after, so sample i shows the pins as state i - 1 left them. Bits 3 and 6 are
// inputs (bit 6 is the bus's SDA, bit 3 reads 1); bit 2 is SCL and reads the bus level, the
// wired-AND of the box and the device; every other bit reads the output latch. Only the bits of
// the bit-mode mask drive the pins; with mask 0x00 the box releases both lines.

#include "fake_ftd2xx/fake_ftdi_environment.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zun::fake_ftdi {

inline constexpr const char* kDescription = "USB ZUN-Programmer [v.1.0]";
inline constexpr std::uint8_t kSyncBitBang = 0x04;

// The FT232R clocks bit-bang states at 16 times the baud rate the divisor gives, 48 MHz over the
// divisor: one state every divisor / 48 microseconds (2 us at the link's divisor 96).
inline constexpr std::uint64_t kStateClockHz = 48'000'000;

// An exchange of 'states' takes the latency timer (exchangeMicros) or, when longer, the time the
// chip needs to clock the states out, rounded up to a whole microsecond.
inline std::uint64_t ExchangeMicros(const Environment& env, std::uint32_t states)
{
    const std::uint64_t clocking =
        (std::uint64_t{states} * env.counters.divisorEighths * 1'000'000 + 8 * kStateClockHz - 1)
        / (8 * kStateClockHz);
    return std::max(env.options.exchangeMicros, clocking);
}

struct BitBangChip {
    static constexpr std::uint8_t kClockPin = 0x04;
    static constexpr std::uint8_t kUnusedInputPin = 0x08;
    static constexpr std::uint8_t kDataOutPin = 0x20;
    static constexpr std::uint8_t kDataInPin = 0x40;

    bool open = false;
    std::uint8_t mask = 0;
    std::uint8_t mode = 0;
    std::uint8_t latch = 0;
    bool samplesOverdue = false;  // the last exchange lost samples
    std::vector<std::uint8_t> rxQueue;  // samples waiting for the host

    bool Drives(std::uint8_t pin) const { return mode == kSyncBitBang && (mask & pin) != 0; }

    int OwnLevel(std::uint8_t pin) const { return Drives(pin) ? ((latch & pin) != 0 ? 1 : 0) : 1; }

    // The box's outputs onto the bus: a line is pulled low only by a driving output holding 0.
    sim::BusLevels DriveBus(Environment& env)
    {
        env.counters.outputLatch = latch;
        if (env.bus == nullptr)
            return {OwnLevel(kClockPin), OwnLevel(kDataOutPin)};
        return env.bus->Drive(OwnLevel(kClockPin), OwnLevel(kDataOutPin));
    }

    sim::BusLevels SenseBus(Environment& env) const
    {
        if (env.bus != nullptr)
            return env.bus->Sense();
        return {OwnLevel(kClockPin), OwnLevel(kDataOutPin)};
    }

    std::uint8_t SamplePins(Environment& env) const
    {
        const sim::BusLevels levels = SenseBus(env);
        std::uint8_t sample = latch | kUnusedInputPin;
        sample = static_cast<std::uint8_t>(levels.sda != 0 ? sample | kDataInPin : sample & ~kDataInPin);
        sample = static_cast<std::uint8_t>(levels.scl != 0 ? sample | kClockPin : sample & ~kClockPin);
        return sample;
    }

    // States written: in bit-bang mode each one is sampled and applied; otherwise the latch takes
    // the last.
    void TakeStates(Environment& env, const std::uint8_t* states, std::uint32_t count)
    {
        if (mode != kSyncBitBang) {
            if (count > 0)
                latch = states[count - 1];
            return;
        }
        std::vector<std::uint8_t>& samples = env.counters.lastSamples;
        samples.clear();
        for (std::uint32_t i = 0; i < count; ++i) {
            samples.push_back(SamplePins(env));
            latch = states[i];
            DriveBus(env);
        }
        const std::uint32_t lost = std::min(env.options.withheldSamples, count);
        samplesOverdue = lost > 0;
        rxQueue.insert(rxQueue.end(), samples.begin(), samples.end() - lost);
    }

    void SetBitMode(Environment& env, std::uint8_t newMask, std::uint8_t newMode)
    {
        mask = newMask;
        mode = newMode;
        env.counters.bitModes.push_back({mask, mode, latch});
        DriveBus(env);
    }
};

}  // namespace zun::fake_ftdi
