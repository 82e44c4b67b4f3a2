#pragma once

#include <cstdint>
#include <vector>

namespace zun::bench {

// The simulated hardware of every benchmarked cycle: a serial line call as a USB serial adapter
// takes it, one USB exchange at the chip's 1 ms latency timer, and the 24C16's longest write
// cycle (tWR, 5 ms).
constexpr std::uint64_t kSerialCallMicros = 20;
constexpr std::uint64_t kExchangeMicros = 1000;
constexpr std::uint64_t kWriteCycleMicros = 5000;

// A full 24C16 image whose bytes vary in every bit, so that no page is all ones or all zeros.
// The bus work of a cycle does not depend on the values; the verify pass compares all of them.
inline std::vector<std::uint8_t> CycleImage()
{
    std::vector<std::uint8_t> image(2048);
    std::uint32_t state = 0x2468ACE1u;
    for (std::uint8_t& byte : image) {
        state = state * 1664525u + 1013904223u;  // a plain linear congruential sequence
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return image;
}

}  // namespace zun::bench
