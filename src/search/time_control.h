// search/time_control.h — the time budget of a move and the in-search poll.
#pragma once
#include <cstdint>

#include "search/limits.h"

namespace search {

// Milliseconds allowed for this move, from the side to move's clock and increment.
// The increment is credited only after the move, so a clock search never plans
// past its clock less the reserve.
int32_t AllocateTime(const Limits& limits, int side);
// How long (ms) the first iteration of a timed search may run: the move time, or
// for a clock search the larger of `budget` and a tenth of the clock, within the
// clock less the reserve; never under a minimum that any depth-1 search meets.
int64_t FirstIterationHardLimit(const Limits& limits, int side, int32_t budget);

// Called every 2048 nodes: false when the search must stop (time, or a line that
// ends it). Every 131072 nodes it lets PumpInput read every whole line waiting.
bool PollInput();

// The clock part of the poll at clock reading `now`: true while the search may go
// on. Always true for searches without a time limit; before iteration 1 is done,
// only the first iteration's hard limit applies.
bool WithinTimeBudget(uint64_t now);

// The search ends at the next node and its move is answered but not played
// (`reason` Command or Quit).
void StopByCommand(StopReason reason);
// A ponder search becomes a timed one: half the time already pondered is credited
// to the budget, and the clock keeps running from the start of the ponder search.
// Only a running ponder search, and only once: elsewhere it changes nothing.
void PonderHit();

}  // namespace search
