// search/time_control.h — the time budget of a move and the in-search poll.
#pragma once
#include <cstdint>

namespace search {

// Milliseconds allowed for this move, from the side to move's clock and increment.
int32_t AllocateTime();

// Called every 2048 nodes: false when the search must stop (time, or a line that
// ends it). Reads input every 131072 nodes and hands each line to HandleInputLine.
bool PollInput();

// The clock part of the poll at clock reading `now`: true while the search may go
// on. Always true for searches without a time limit and before iteration 1 is done.
bool WithinTimeBudget(uint64_t now);

// The search ends at the next poll and leaves its move unplayed; no limit is left
// that could keep the driver deepening.
void StopByCommand();
// A ponder search becomes a timed one: half the time already pondered is credited
// to the budget, and the clock keeps running from the start of the ponder search.
void PonderHit();

}  // namespace search
