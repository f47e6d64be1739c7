#pragma once
// The main of a benchmark program whose benchmarks share one screen. The screen goes once the
// benchmarks have run, before main returns: left to the exit handlers, it would outlive the
// framework's caches, which its scene's exit still reads.

#include <benchmark/benchmark.h>

namespace bench_support {

/// Runs the benchmarks the command line names, then calls dropShared(); 1 on an option it does not
/// know, 0 otherwise.
template <typename DropShared> int runBenchmarksThen(int argc, char** argv, DropShared dropShared) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dropShared();
    return 0;
}

} // namespace bench_support
