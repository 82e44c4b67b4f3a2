#pragma once

#include "cpu_stopwatch.h"
#include "zun/engine/memprog.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace zun::bench {

// One programming cycle on a freshly plugged-in Box, inside a benchmark iteration: the box is made
// and attached (attach(box)) with the timer paused, only ProgramMemory runs on the timer and on
// 'cpu', and the box is gone again when it returns, with the timer paused for whatever the
// iteration does next. True when the cycle ended in 0.
template <typename Box, typename AttachBox>
bool TimedCycle(benchmark::State& state, TMemProg& prog, CpuStopwatch& cpu, AttachBox attach)
{
    state.PauseTiming();
    auto box = std::make_unique<Box>();
    attach(*box);
    state.ResumeTiming();

    cpu.Start();
    const std::uint8_t result = prog.ProgramMemory();
    cpu.Stop();

    state.PauseTiming();
    box.reset();
    return result == ResultOk;
}

}  // namespace zun::bench
