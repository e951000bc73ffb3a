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

// Set when "quit" (or the end of input) arrived during a search: the engine ends
// after the search has reported its move.
extern bool QuitRequested;

}  // namespace search
