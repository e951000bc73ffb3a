// The search benchmark: a fixed set of positions searched to fixed depths from a
// fresh "ucinewgame" (total nodes as a signature of the search's behaviour, and
// nodes per second), and a "go nodes" comparison with the peer engine.
#include "bench_sections.h"

namespace bench {

// Not written yet; the section is called in its place in the run.
bool RunSearchBenchmark(const BenchOptions&) { return true; }

}  // namespace bench
