// search/limits.h — what a search is asked to do, and why it stopped.
#pragma once
#include <cstdint>

#include "search/pv_line.h"

namespace search {

// Enough for every legal move of any position.
constexpr int MaxRootChoices = 256;

// The limits of one search, as a "go" line gives them. Zero means "none" for depth
// and nodes; the clocks count only when neither a depth, a node count nor a move
// time was given.
struct Limits {
    int32_t depth = 0;
    int32_t nodes = 0;
    bool fixedMoveTime = false;  // "movetime": moveTime ms for this move, no clock
    int32_t moveTime = 0;
    int32_t whiteTime = 0, blackTime = 0;            // ms left on each clock
    int32_t whiteIncrement = 0, blackIncrement = 0;  // ms per move
    bool infinite = false;
    bool ponder = false;
    // "mate N": the search ends once an iteration proves a mate in N moves or fewer.
    // Without a clock, a depth, a node count or a move time it has no other limit.
    int32_t mate = 0;
    bool untilMate = false;
    // The number of best root moves each iteration reports (the MultiPV option).
    int32_t multiPv = 1;
    // Search threads, the main thread included (the Threads option): as many as
    // are waiting, at most.
    int32_t threads = 1;
    // A weaker player on purpose (UCI_LimitStrength): its rating, and the seed of its
    // choices, which the caller varies from game to game.
    bool limitStrength = false;
    int32_t elo = 0;
    uint64_t seed = 0;
    // "searchmoves": the root searches only these; none listed means every move.
    int32_t searchMoveCount = 0;
    PvMove searchMoves[MaxRootChoices];
};

// Whether the first `count` moves of `moves` hold the move from `from` to `to` with
// promotion byte `promo`.
inline bool ListsMove(const PvMove* moves, int count, int from, int to, int promo) {
    for (int i = 0; i < count; ++i)
        if (moves[i].from == from && moves[i].to == to && moves[i].promo == promo) return true;
    return false;
}

// Whether the root may choose the move from `from` to `to` with promotion byte
// `promo`: any move, unless searchmoves lists some.
inline bool AllowsRootMove(const Limits& limits, int from, int to, int promo) {
    return limits.searchMoveCount == 0 || ListsMove(limits.searchMoves, limits.searchMoveCount, from, to, promo);
}

// Why a running search unwinds. Anything but None ends it at the next node.
enum class StopReason : uint8_t {
    None,
    Limit,    // the time budget, or the first iteration's hard limit
    Command,  // "stop": the move is answered but not played
    Quit,     // "quit" or the end of input: as stop, and the engine ends after it
};

}  // namespace search
