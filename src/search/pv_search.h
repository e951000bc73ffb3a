// search/pv_search.h — the root search, the principal variation search of interior
// nodes and the quiescence search below the horizon.
#pragma once
#include <cstdint>

#include "search/pv_line.h"

namespace search {

// How an interior node is searched.
struct NodeKind {
    bool allowNull;  // the null move may be tried here
    bool inCheck;    // the side to move stands in check (known from the move that led here)
    bool isPv;       // the node lies on the principal variation
};

int16_t RootSearch(int16_t depth, int16_t alpha, int16_t beta, PvLine& line, bool inCheck);
// The root of one MultiPV iteration: the last iteration's lines first, then every
// other move, each needing an exact score only when it enters the best `count` found
// so far, all within the window (`low`, `high`); the moves under `low` are searched
// again below it when fewer than `count` came out above. Fills lines and scores, best
// first, and returns how many were found (0 when the search is stopped before the
// iteration is done).
int RootSearchMultiPv(int16_t depth, int count, PvLine* lines, int16_t* scores, bool inCheck, int16_t low,
                      int16_t high);
int16_t PvSearch(int16_t depth, int16_t alpha, int16_t beta, PvLine& line, NodeKind kind,
                 int32_t parentMoveCount);
int16_t Quiescence(int16_t alpha, int16_t beta, bool isPv);

}  // namespace search
