// search/search_node.h — what the root, interior and quiescence nodes share: the
// entry steps, the unwinding tests, the prefetch for a child, the mate-distance
// bounds, the static value, the bound of the per-ply stack, the check test after a
// move, the table stores and the copy of a principal variation.
#pragma once
#include <cstdint>

#include "eval/evaluate.h"
#include "hash/caches.h"
#include "hash/trans_table.h"
#include "platform/clock.h"
#include "position/attacks.h"
#include "position/make_move.h"
#include "position/state.h"
#include "search/margins.h"
#include "search/pv_search.h"
#include "search/reports.h"
#include "search/scores.h"
#include "search/search_state.h"
#include "search/time_control.h"

namespace search {

inline bool NodeLimitReached() {
    return ActiveLimits.nodes > 0 && Thread().nodes >= static_cast<uint64_t>(ActiveLimits.nodes);
}

// A child's score is worthless once the search is unwinding.
inline bool Unwinding() { return Aborting() || NodeLimitReached(); }

// The first steps of a full-width node: nothing more once the search unwinds, the
// poll every 2048 nodes (with the progress line when `reportAtPoll`), the node
// counted. False when the node must return 0 at once.
template <bool reportAtPoll>
inline bool EnterNode() {
    if (Aborting() || NodeLimitReached()) return false;
    if ((Thread().nodes & PollMask) == 0) {
        if (!PollInput()) {
            StopAtLimit();
            return false;
        }
        if (reportAtPoll) ReportProgress(platform::ClockMs());
    }
    ++Thread().nodes;
    return true;
}

// Starts loading what a child searched `depth` - 1 plies deep reads first: its
// bucket, unless it is a quiescence node, which never probes the table; and its
// evaluation-cache record when it may ask for its static value (a quiescence node
// or one shallow enough to razor). Inlined by force, as the prefetches it calls.
[[gnu::always_inline]] inline void PrefetchChild(uint64_t childKey, int16_t depth) {
    if (depth > 1) hash::PrefetchBucket(childKey);
    if (depth <= RazorDepthLimit) hash::PrefetchEvalEntry(childKey);
}
// The same for the child of `m`, not yet made; depth 0 for a quiescence child.
[[gnu::always_inline]] inline void PrefetchChildOf(const position::Move& m, int16_t depth) {
    PrefetchChild(position::ChildKey(m), depth);
}

// Mate-distance bounds: no line through here can beat a mate already this near the
// root. Narrows the window; true when it closed, with the score to return in `cut`.
inline bool MateDistanceCut(int32_t fromRoot, int16_t& alpha, int16_t& beta, int16_t& cut) {
    const int16_t mating = Negate(MatedScore(fromRoot));
    if (mating < beta) {
        beta = mating;
        if (mating <= alpha) {
            cut = mating;
            return true;
        }
    }
    const int16_t mated = MatedScore(fromRoot);
    if (mated > alpha) {
        alpha = mated;
        if (mated >= beta) {
            cut = mated;
            return true;
        }
    }
    return false;
}

// The evaluation, or 0 once the search is aborting: an unwinding search neither
// evaluates nor fills the caches.
inline int16_t Evaluation() { return Aborting() ? 0 : eval::Evaluate(); }

// Material plus position, from the side to move's point of view.
inline int16_t StaticValue() {
    const int e = Evaluation();
    return static_cast<int16_t>(position::SideToMove() == 0 ? e + position::Current().now.material
                                                            : e - position::Current().now.material);
}

// Marks the rows up to the search margin for the next reset and arms the bound.
void PrepareStackBound();
// Marks the current ply as written; true when it is the last ply a node may use
// without a make going past the per-ply stack.
bool StackBoundReached();

// True when the node at the current ply must answer with its static value instead
// of making a move. One compare on the usual path.
inline bool AtStackBound() {
    return position::PlyRow() >= Thread().plyWatermark && StackBoundReached();
}

// The window of the next iteration after one that scored `v` in (alpha, beta). No
// re-search at the same depth: a failed bound is opened for the next one; an exact
// score centres the window on itself and counts the depth as done.
inline void NextIterationWindow(int16_t v, int16_t& alpha, int16_t& beta) {
    if (v <= alpha) {
        alpha = -ScoreLimit;
    } else if (v >= beta) {
        beta = ScoreLimit;
    } else {
        alpha = static_cast<int16_t>(v - AspirationMargin);
        beta = static_cast<int16_t>(v + AspirationMargin);
        ++Thread().depthMark;
    }
}

// Whether the iterations have come to the ply limit.
inline bool AtIterationLimit() { return Thread().depthMark - hash::SearchGeneration >= PlyLimit - 1; }

// line := the move followed by the child's line, cut at the line's capacity.
inline void SetLine(PvLine& line, int from, const position::Move& m, const PvLine& child) {
    line.moves[0].to = m.to;
    line.moves[0].promo = m.promo;
    line.moves[0].from = static_cast<uint8_t>(from);
    int count = child.count + 1;
    if (count > position::SearchMargin) count = position::SearchMargin;
    for (int k = 1; k < count; ++k) line.moves[k] = child.moves[k - 1];
    line.count = count;
}

// Transposition-table records of a node, with its best move or with none.
inline void StoreMove(int16_t depth, int16_t score, uint8_t bound, const position::Move& m) {
    if (hash::StoreHash(depth, score, bound, m.slot, m.to, m.promo)) ++Thread().tableFills;
}
inline void StoreNoMove(int16_t depth, int16_t score, uint8_t bound) {
    if (hash::StoreHash(depth, score, bound, position::NoMoveSlot, 0, 0)) ++Thread().tableFills;
}
// What a node that searched all its moves leaves in the table: its best move with
// an exact score when one raised alpha, else an upper bound.
inline void StoreNodeResult(int16_t depth, int16_t originalAlpha, int16_t alpha, int16_t best,
                            const position::Move& bestMove) {
    if (alpha > originalAlpha)
        StoreMove(depth, best, hash::BoundExact, bestMove);
    else
        StoreNoMove(depth, alpha, hash::BoundUpper);
}

// One child in principal-variation form: the full window while nothing has raised
// alpha at a principal-variation node (or at any other node), else a null window
// first and the full window again only when it fails high. The caller tests
// Unwinding() before using the score.
inline int16_t SearchChild(int16_t childDepth, int16_t alpha, int16_t beta, PvLine& child, NodeKind kind,
                           bool raised, int32_t moveCount) {
    child.count = 0;
    if (!kind.isPv || !raised)
        return Negate(PvSearch(childDepth, Negate(beta), Negate(alpha), child, kind, moveCount));
    const NodeKind scout{kind.allowNull, kind.inCheck, false};
    const int16_t v = Negate(PvSearch(childDepth, static_cast<int16_t>(-alpha - 1), Negate(alpha), child, scout,
                                      moveCount));
    if (Unwinding() || v <= alpha) return v;
    child.count = 0;
    return Negate(PvSearch(childDepth, Negate(beta), Negate(alpha), child, kind, moveCount));
}

}  // namespace search
