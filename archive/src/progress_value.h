#pragma once

#include <cstdint>
#include <limits>

namespace zun {

// Progress reports carry signed 32-bit values; a count beyond them is shown as the largest one
// rather than wrapping to a negative position.
inline std::int32_t ProgressValue(std::uint64_t count)
{
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(count < kMax ? count : kMax);
}

}  // namespace zun
