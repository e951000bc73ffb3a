// search/thread_pool.h — the helper threads of a parallel search. Each searches the
// same root as the main thread, on its own copy of the position and its own rows
// of the per-ply tables; they meet through the shared transposition table. The
// main thread alone reads input, watches the clock, reports and answers.
#pragma once
#include <cstdint>

#include "position/state.h"
#include "search/pv_line.h"

namespace search {

// Threads a search may use, the main thread included.
constexpr int MaxThreads = position::MaxSearchThreads;

// Starts or ends helper threads so that `threads` - 1 wait for searches; between
// searches only. The threads outlive the searches: no search starts one.
void SetSearchThreads(int threads);
int SearchThreads();

// Sets `helpers` of the waiting helpers searching the current position (the main
// thread's, prepared for its search: limits, stop reason, table generation).
void StartHelpers(int helpers);
// Ends their search and waits until every helper is idle again; the stop reason is
// left as it was.
void StopHelpers();
// The helpers of the running search (0: a search of one thread). The main thread's
// question only.
int HelpersSearching();
// Nodes the helpers of the running (or last) search have counted so far.
uint64_t HelperNodes();
// Called at every poll of a thread of a parallel search: its count, for HelperNodes
// and PublishedNodes.
void PublishNodes();
// The counts every thread of the search last made known.
uint64_t PublishedNodes();
// The main thread's question: the table records filled in the running parallel
// search that the table's count does not hold yet (its own, and those the helpers
// last made known). StopHelpers adds them to it.
uint64_t SharedTableFills();

// The deepest iteration a helper has completed in the running search (0: none).
int HelperCompletedDepth();
// After StopHelpers: the line and score of that iteration, when it is deeper than
// `depth`.
bool DeeperHelperLine(int depth, PvLine& line, int16_t& score, int& lineDepth);

}  // namespace search
