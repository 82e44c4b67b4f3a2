// The comparison a memory view, a verify's listing and a failure's detail are built from: two
// 2048-byte sides, equal, and differing in every other byte (1024 ranges, the most there can be).
#include "zun/engine/memory_comparison.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void BM_CompareMemory(benchmark::State& state)
{
    std::vector<std::uint8_t> image(zun::MemoryComparison::kMemorySize);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::vector<std::uint8_t> memory = image;
    const std::size_t step = static_cast<std::size_t>(state.range(0));
    for (std::size_t i = 0; step != 0 && i < memory.size(); i += step)
        memory[i] = static_cast<std::uint8_t>(~memory[i]);
    std::size_t ranges = 0;
    for (auto _ : state) {
        const zun::MemoryComparison comparison = zun::CompareMemory(image, memory);
        ranges = comparison.ranges.size();
        benchmark::DoNotOptimize(comparison.memoryCrc);
    }
    state.counters["ranges"] = static_cast<double>(ranges);
}

// 0: equal; 2: every other byte differs.
BENCHMARK(BM_CompareMemory)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
