// The benchmark run: both engines over pipes first (perft, start-up, position
// set-up, search), then the in-process microbenchmarks.
//
//   torvanell_bench [--no-micro] [--micro-only] [--search-only] [--perft-runs=N]
//                   [--stockfish=PATH] [--baseline=PATH] [--search-runs=N]
//                   [Google Benchmark flags]
//
// --baseline times another build of the engine (one with the same search, so the
// same node counts) beside this one on the fixed searches, alternating.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_sections.h"

int main(int argc, char** argv) {
    // Line by line, so that our tables and the library's notes on stderr keep their order.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::BenchOptions options;
    options.engine = TORVANELL_BINARY;
    options.stockfish = "/usr/games/stockfish";
    bool engines = true, micro = true, searchOnly = false;

    // Our own flags are taken out; the rest are Google Benchmark's.
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-micro") == 0) {
            micro = false;
        } else if (std::strcmp(argv[i], "--micro-only") == 0) {
            engines = false;
        } else if (std::strcmp(argv[i], "--search-only") == 0) {
            searchOnly = true;
            micro = false;
        } else if (std::strncmp(argv[i], "--stockfish=", 12) == 0) {
            options.stockfish = argv[i] + 12;
        } else if (std::strncmp(argv[i], "--perft-runs=", 13) == 0) {
            options.perftRuns = std::max(1, std::atoi(argv[i] + 13));
        } else if (std::strncmp(argv[i], "--baseline=", 11) == 0) {
            options.baseline = argv[i] + 11;
        } else if (std::strncmp(argv[i], "--search-runs=", 14) == 0) {
            options.searchRuns = std::max(1, std::atoi(argv[i] + 14));
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 1;

    bool ok = true;
    if (engines && !searchOnly) {
        ok = bench::RunPerftComparison(options) && ok;
        ok = bench::RunLatencyBenchmarks(options) && ok;
    }
    if (engines) ok = bench::RunSearchBenchmark(options) && ok;
    if (micro) {
        std::printf("== in-process microbenchmarks ==\n");
        std::fflush(stdout);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    if (!ok) std::printf("\nSOME CHECKS FAILED (see above)\n");
    return ok ? 0 : 1;
}
