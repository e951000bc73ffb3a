// search/ordering.h — move ordering, the killer and history rules, and the quick
// check test made right after a move.
#pragma once
#include <cstdint>

#include "hash/trans_table.h"
#include "position/state.h"

namespace search {

// Scores of move i (1-based) of MoveLists[Ply]: full-width and capture lists.
int16_t ScoreMove(int i);
int16_t ScoreCapture(int i);
// Quicksort by ascending score over entries lo..hi of MoveLists[Ply]; the exact
// procedure matters, since it decides the order of equal scores.
void SortMoves(int lo, int hi);
void OrderMoves();
void OrderCaptures();

// The same order, sorted only as far as it is read: after OrderMovesLazily the top
// entry is in place, and OrderedMove(order, i), asked for i = count, count - 1, ...
// in turn, puts entry i in place first. A node that cuts off early leaves the rest
// of its list unsorted.
struct MoveOrder {
    hash::HashMoveBytes hashMove;  // this node's, as the list is scored against it
    bool scored = false;
    int parked = 0;   // entry whose move waits on top, the list unsorted (0 none)
    int pending = 0;  // ranges of the list still to sort, the highest last
    int16_t lo[position::MaxMoves / 2 + 1];
    int16_t hi[position::MaxMoves / 2 + 1];
};
void OrderMovesLazily(MoveOrder& order);
const position::Move& OrderedMove(MoveOrder& order, int i);

// After MakeMove: is the side now to move attacked through `from` or `to`?
bool GivesCheck(int from, int to);

// Killer and history updates after a beta cut-off by `m`, called after the move has
// been taken back. The history counter of the move's kind and destination grows by
// `amount`: the number of moves tried before it (0 for the first).
void UpdateKillersPv(const position::Move& m);
void UpdateKillersRoot(const position::Move& m);
void UpdateKillersQuiescence(const position::Move& m);
void AddHistory(const position::Move& m, int32_t amount);

}  // namespace search
