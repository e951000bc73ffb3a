// search/search_driver.h — iterative deepening from the current position.
#pragma once
#include <string>

#include "search/limits.h"

namespace search {

// What a search hands back. The board is left as it was: the caller plays the move.
struct Result {
    std::string bestMove;    // the move to answer, "0000" when there is no legal move
    std::string recordText;  // the same move as the game record keeps it (a reported
                             // first move can carry its blank)
    std::string ponderMove;  // the expected reply, legal after the move; empty if none
    int from = 0, to = 0, promotion = 0;  // the move to play, as MakeMove takes it
    StopReason reason = StopReason::None;  // None: it ended at its depth, nodes or ply limit
};

// Searches the current position within `limits`.
Result SearchDriver(const Limits& limits);

}  // namespace search
