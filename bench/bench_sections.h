// bench/bench_sections.h — the parts of the benchmark run, each printing its own
// table. Every section returns false when something it checks came out wrong
// (a wrong node count, an engine that did not answer), and the run then fails.
#pragma once
#include <string>
#include <vector>

namespace bench {

struct BenchOptions {
    std::string engine;     // the Torvanell binary
    std::string stockfish;  // the peer engine; may be missing
    std::string baseline;   // an earlier Torvanell binary to compare with; may be empty
    int perftRuns = 3;      // each perft is timed this often, the fastest counts
    int searchRuns = 1;     // each fixed search is timed this often, the fastest counts
    int stopTries = 200;    // "go infinite" / "stop" tries per engine and Hash size
};

struct NamedEngine {
    std::string name;
    std::string path;
};

// This Torvanell, then the baseline when one is given and can be run.
std::vector<NamedEngine> EnginesToCompare(const BenchOptions& options);

// perft of both engines side by side on the standard positions, with the ratio.
bool RunPerftComparison(const BenchOptions& options);
// Process start to banner, and the cost of a "position fen" command.
bool RunLatencyBenchmarks(const BenchOptions& options);
// What the hash tables cost around the searches: system time, the first search
// after start-up at several Hash sizes, the answer to "stop".
bool RunTableBenchmarks(const BenchOptions& options);
// The fixed search benchmark and its comparison with the peer engine.
bool RunSearchBenchmark(const BenchOptions& options);

}  // namespace bench
