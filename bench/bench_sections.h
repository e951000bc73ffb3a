// bench/bench_sections.h — the parts of the benchmark run, each printing its own
// table. Every section returns false when something it checks came out wrong
// (a wrong node count, an engine that did not answer), and the run then fails.
#pragma once
#include <string>

namespace bench {

struct BenchOptions {
    std::string engine;     // the Torvanell binary
    std::string stockfish;  // the peer engine; may be missing
    int perftRuns = 3;      // each perft is timed this often, the fastest counts
    std::string baseline;   // another Torvanell build timed beside it on the fixed searches
    int searchRuns = 1;     // each fixed search is timed this often, the fastest counts
};

// perft of both engines side by side on the standard positions, with the ratio.
bool RunPerftComparison(const BenchOptions& options);
// Process start to banner, and the cost of a "position fen" command.
bool RunLatencyBenchmarks(const BenchOptions& options);
// The fixed search benchmark and its comparison with the peer engine.
bool RunSearchBenchmark(const BenchOptions& options);

}  // namespace bench
