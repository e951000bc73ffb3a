// search/time_control.h — the time budget of a move and the in-search poll.
#pragma once
#include <cstdint>

namespace search {

// Milliseconds allowed for this move, from the side to move's clock and increment.
int32_t AllocateTime();

// Called every 2048 nodes: false when the search must stop (time, stop or quit).
// Reads input every 131072 nodes; lines other than stop, quit, ponderhit and
// isready are kept for the command loop.
bool PollInput();

// The clock part of the poll at clock reading `now`: true while the search may go
// on. Always true for searches without a time limit and before iteration 1 is done.
bool WithinTimeBudget(uint64_t now);

// Set when "quit" (or the end of input) arrived during a search: the engine ends
// after the search has reported its move.
extern bool QuitRequested;

// Cleared by the driver when a search starts and set once its first iteration has
// completed: until then the clock cannot end the search, so that every reply rests
// on at least a one-ply search.
extern bool FirstIterationDone;

}  // namespace search
