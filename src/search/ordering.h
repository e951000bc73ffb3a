// search/ordering.h — the order in which a node tries its moves: scored, then
// sorted whole (the root, capture lists) or only as far as the search reads it.
#pragma once

#include "hash/trans_table.h"
#include "position/moves.h"
#include "search/move_sort.h"

namespace search {

// Scores MoveLists[Ply] and sorts it whole, best last.
void OrderMoves();
void OrderCaptures();

// The same order, sorted only as far as it is read: after OrderMovesLazily the top
// entry is in place, and OrderedMove(order, i), asked for i = count, count - 1, ...
// in turn, puts entry i in place first. A node that cuts off early leaves the rest
// of its list unsorted.
struct MoveOrder {
    hash::HashMoveBytes hashMove;  // this node's, as the list is scored against it
    bool scored = false;
    int parked = 0;  // entry whose move waits on top, the list unsorted (0 none)
    SortRanges ranges;
};
void OrderMovesLazily(MoveOrder& order);
const position::Move& OrderedMove(MoveOrder& order, int i);

}  // namespace search
