#include "random_bits.h"

#include <atomic>
#include <chrono>

namespace zun {

namespace {

// splitmix64's finaliser: spreads a weak seed over all bits.
std::uint64_t Mixed(std::uint64_t value)
{
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
    return value ^ (value >> 31);
}

}  // namespace

std::uint64_t RandomBits()
{
    unsigned char bytes[8];
    if (SystemRandomBytes(bytes, sizeof bytes)) {
        std::uint64_t bits = 0;
        for (const unsigned char byte : bytes)
            bits = bits << 8 | byte;
        return bits;
    }
    // Without the system's source the bits are guessable but still differ from one call to the
    // next; a name that is taken already is passed over by the caller.
    static std::atomic<std::uint64_t> calls{0};
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return Mixed(now ^ Mixed(calls++));
}

}  // namespace zun
