// The engine's benchmarks, followed by a summary of the cycle figures and the series figures of every
// link that ran.

#include "cycle_figures.h"
#include "series_bench.h"

#include <benchmark/benchmark.h>

#include <iostream>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zun::bench::PrintSummary(std::cout);
    zun::bench::PrintSeriesSummary(std::cout);
    return zun::bench::AnyBenchmarkFailed() ? 1 : 0;
}
