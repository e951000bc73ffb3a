// search/search_node.h — what the root, interior and quiescence nodes share: the
// unwinding tests, the static value, the bound of the per-ply stack, the check test
// after a move and the copy of a principal variation.
#pragma once
#include <cstdint>

#include "eval/evaluate.h"
#include "hash/trans_table.h"
#include "position/attacks.h"
#include "position/state.h"
#include "search/ordering.h"
#include "search/pv_search.h"
#include "search/search_state.h"
#include "shell/info_lines.h"

namespace search {

constexpr int16_t ScoreLimit = 32767;   // the window's plus and minus infinity
constexpr int16_t MateBound = 14999;    // a side mated d plies from the root: -(14999 - d)

inline bool NodeLimitReached() {
    return NodeLimit > 0 && NodeCount >= static_cast<uint64_t>(NodeLimit);
}

// A child's score is worthless once the search is unwinding.
inline bool Unwinding() { return AbortFlag || NodeLimitReached(); }

// Material plus position, from the side to move's point of view.
inline int16_t StaticValue() {
    const int e = eval::Evaluate();
    return static_cast<int16_t>(position::SideToMove() == 0 ? e + position::MaterialBalance
                                                            : e - position::MaterialBalance);
}

// Plies below this one are known to be marked for the next position reset; the
// first node that reaches it takes the slow path of StackBoundReached.
extern int32_t PlyWatermark;

// Marks the rows up to the search margin for the next reset and arms the bound.
void PrepareStackBound();
// Marks the current ply as written; true when it is the last ply a node may use
// without a make going past the per-ply stack.
bool StackBoundReached();

// True when the node at the current ply must answer with its static value instead
// of making a move. One compare on the usual path.
inline bool AtStackBound() {
    return position::Ply >= PlyWatermark && StackBoundReached();
}

// Decided before the move: castling and the pawn moves that neither advance one
// square nor capture on their destination (en passant, double steps) can give
// checks that the quick test after the move misses.
inline bool NeedsFullCheckTest(int kind, int from, int to, bool destinationOccupied) {
    const int step = to - from;
    if (kind == position::King) return step == 2 || step == -2;
    if (kind == position::Pawn) return step != 8 && step != -8 && !destinationOccupied;
    return false;
}

// Is the side now to move in check after the move from `from` to `to`?
inline bool MoveGaveCheck(bool fullTest, int from, int to) {
    return fullTest ? position::KingAttacked(position::SideToMove()) : GivesCheck(from, to);
}

// line := the move followed by the child's line, cut at the line's capacity.
inline void SetLine(shell::PvLine& line, int from, const position::Move& m,
                    const shell::PvLine& child) {
    line.moves[0].to = m.to;
    line.moves[0].promo = m.promo;
    line.moves[0].from = static_cast<uint8_t>(from);
    int count = child.count + 1;
    if (count > position::SearchMargin) count = position::SearchMargin;
    for (int k = 1; k < count; ++k) line.moves[k] = child.moves[k - 1];
    line.count = count;
}

inline int16_t Negate(int16_t v) { return static_cast<int16_t>(-v); }

// Transposition-table records of a node, with its best move or with none.
inline void StoreMove(int16_t depth, int16_t score, uint8_t bound, const position::Move& m) {
    hash::StoreHash(depth, score, bound, m.slot, m.to, m.promo);
}
inline void StoreNoMove(int16_t depth, int16_t score, uint8_t bound) {
    hash::StoreHash(depth, score, bound, position::NoMoveSlot, 0, 0);
}

// One child in principal-variation form: the full window while nothing has raised
// alpha at a principal-variation node (or at any other node), else a null window
// first and the full window again only when it fails high. The caller tests
// Unwinding() before using the score.
inline int16_t SearchChild(int16_t childDepth, int16_t alpha, int16_t beta, shell::PvLine& child,
                           bool allowNull, bool check, bool isPv, bool raised, int32_t moveCount) {
    child.count = 0;
    if (!isPv || !raised)
        return Negate(PvSearch(childDepth, Negate(beta), Negate(alpha), child, allowNull, check, isPv, moveCount));
    const int16_t v = Negate(PvSearch(childDepth, static_cast<int16_t>(-alpha - 1), Negate(alpha), child, allowNull,
                                      check, false, moveCount));
    if (Unwinding() || v <= alpha) return v;
    child.count = 0;
    return Negate(PvSearch(childDepth, Negate(beta), Negate(alpha), child, allowNull, check, true, moveCount));
}

// The periodic progress line of the full-width searches, printed when at least a
// second has passed since the last periodic line; `now` is a fresh clock reading.
void ReportProgress(uint64_t now);

}  // namespace search
