#include "search/ordering.h"

#include <utility>

#include "position/state.h"
#include "search/move_scores.h"
#include "search/ordering_weights.h"
#include "search/search_state.h"

namespace search {

using position::Move;
using position::MoveLists;
using position::Current;

namespace {

// Entry `i` goes onto the top entry n, to wait there while the rest is unsorted.
void Park(MoveOrder& order, int i) {
    position::MoveList& list = MoveLists[position::PlyRow()];
    std::swap(list.moves[i], list.moves[list.count]);
    order.parked = i;
}

}  // namespace

void OrderMoves() {
    ScoreMoves(Thread().hashMove);
    SortMoves(1, MoveLists[position::PlyRow()].count);
}

void OrderCaptures() {
    ScoreCaptures();
    SortMoves(1, MoveLists[position::PlyRow()].count);
}

// A top score held by one move alone puts that move on top whatever the sort does
// with the rest, and most nodes need no other. The hash move's score is above any
// other, so it goes on top before the others are even scored; they are scored when
// the search asks for a second move, from the same position, killers and history
// (only this node changes those of its ply, and only when it returns), against the
// hash move of this node, kept here since the searches below overwrite it.
void OrderMovesLazily(MoveOrder& order) {
    position::MoveList& list = MoveLists[position::PlyRow()];
    const int n = list.count;
    StartSort(order.ranges, 1, n);
    order.hashMove = Thread().hashMove;
    order.parked = 0;
    order.scored = false;
    for (int i = n; i >= 1; --i) {
        if (IsHashMove(list.moves[i], order.hashMove)) {
            list.moves[i].score = HashMoveScore;
            Park(order, i);
            return;
        }
    }
    const TopScore top = ScoreMoves(order.hashMove);
    order.scored = true;
    if (top.holders == 1) Park(order, top.entry);
    else SortDownTo(order.ranges, n);
}

const Move& OrderedMove(MoveOrder& order, int i) {
    Move* moves = MoveLists[position::PlyRow()].moves;
    if (order.parked) {
        const int n = MoveLists[position::PlyRow()].count;
        if (i == n) return moves[n];
        std::swap(moves[order.parked], moves[n]);
        order.parked = 0;
        if (!order.scored) {
            ScoreMoves(order.hashMove);
            order.scored = true;
        }
    }
    if (order.ranges.pending > 0) SortDownTo(order.ranges, i);
    return moves[i];
}

}  // namespace search
