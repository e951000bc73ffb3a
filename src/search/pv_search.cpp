// The principal variation search of the nodes below the root.
#include "search/pv_search.h"

#include "hash/trans_table.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/moves.h"
#include "search/killers.h"
#include "search/ordering.h"
#include "search/repetition.h"
#include "search/search_node.h"

namespace search {

namespace {

inline int16_t NullMoveDepth(int16_t depth) {
    return static_cast<int16_t>(depth > NullMoveHalvingDepth ? depth / 2 - 1 : depth - NullMoveShallowReduction);
}

inline int16_t IidDepth(int16_t depth) {
    return static_cast<int16_t>(depth > IidDeepDepth ? depth - IidDeepReduction : depth - IidShallowReduction);
}

// A quiet move after the first loses a ply unless it gives check: at any depth
// above 1, late in the tree (`late`) or when its history is empty.
inline bool Reducible(const position::Move& m, bool first, bool late, int16_t depth) {
    using namespace position;
    return !first && m.promo == NoPromotion && Current().board[m.to] == 0 && depth > 1 &&
           (late || HistoryTable[position::PlyRow()][Current().pieceTable[m.slot].kind][m.to] == 0);
}

// The move loop's loads of the children's table lines, moves taken from the top of
// a list of n. A child's lines are asked for as if its move gave no check (checks
// are rare), and again after the make when a check changes the child's kind. The
// first child's load overlaps the make; from the second move on, the next child's
// load overlaps this whole child's search, and is asked for once more after the
// make, since that search may have pushed the lines out or changed the reduction.
struct ChildLoads {
    int n;
    int16_t baseDepth;
    int16_t quietDepth = 0;  // the depth of move i's child, were it no check

    // Before the make of move i, with the loop's `reducible` and `late` for it.
    [[gnu::always_inline]] void BeforeMake(MoveOrder& order, int i, const position::Move& m, bool reducible,
                                           bool late) {
        quietDepth = static_cast<int16_t>(baseDepth - reducible);
        if (i == n) PrefetchChildOf(m, quietDepth);
        if (i < n && i > 1) {
            const position::Move& next = OrderedMove(order, i - 1);
            PrefetchChildOf(next, static_cast<int16_t>(baseDepth - Reducible(next, false, late, baseDepth)));
        }
    }

    // After the make and the check test, the child to be searched `depth` - 1 deep.
    [[gnu::always_inline]] void AfterMake(int i, int16_t depth) const {
        if (i != n || (depth > 1) != (quietDepth > 1)) PrefetchChild(position::Current().positionKey, depth);
    }
};

}  // namespace

int16_t PvSearch(int16_t depth, int16_t alpha, int16_t beta, PvLine& line, NodeKind kind,
                 int32_t parentMoveCount) {
    using namespace position;
    const bool inCheck = kind.inCheck, isPv = kind.isPv;

    // ---- node entry ----------------------------------------------------------------
    if (!EnterNode<true>()) return 0;
    const int32_t fromRoot = PliesFromRoot();
    if (fromRoot > Thread().selDepth) Thread().selDepth = fromRoot;

    if (Current().now.halfmoveClock >= 100 || IsRepetition()) return 0;
    if (depth <= 0) return Quiescence(alpha, beta, isPv);
    if (AtStackBound()) return StaticValue();

    int16_t cut;
    if (MateDistanceCut(fromRoot, alpha, beta, cut)) {
        StoreNoMove(depth, cut, hash::BoundExact);
        return cut;
    }

    Thread().hashMove.slot = NoMoveSlot;
    const hash::ProbeResult probe = hash::ProbeHash(depth, alpha, beta);
    if (probe.move.slot != hash::NoMoveByte) Thread().hashMove = probe.move;
    if (probe.score != hash::HashMiss && !isPv) return probe.score;
    const bool noNull = probe.hint == hash::HintNoNullMove;

    const int16_t originalAlpha = alpha;
    InCheckAtPly[position::PlyRow()] = inCheck;
    const int16_t entryDepth = depth;
    bool haveStatic = false;
    int16_t staticValue = NoScore;
    PvLine child;
    child.count = 0;

    // ---- razoring: far below beta near the leaves, ask a shallow search to confirm ----
    if (!isPv && !inCheck && depth < RazorDepthLimit && alpha + 1 < beta && parentMoveCount > 1) {
        staticValue = StaticValue();
        haveStatic = true;
        if (depth * RazorDepthWeight + staticValue + RazorMargin[depth] < beta) {
            const int16_t razorBeta = static_cast<int16_t>(beta - RazorMargin[depth]);
            child.count = 0;
            // Overwrites Thread().hashMove, as every sub-search of a node does.
            const int16_t v = PvSearch(static_cast<int16_t>(depth - RazorReduction), static_cast<int16_t>(razorBeta - 1),
                                       razorBeta, child, {false, false, isPv}, parentMoveCount);
            if (NodeLimitReached()) return 0;
            if (Aborting()) return 0;
            if (v < razorBeta) {
                StoreNoMove(entryDepth, v, hash::BoundExact);
                return v;
            }
        }
    }

    // ---- static prunings and the null move --------------------------------------------
    if (kind.allowNull && !inCheck && !noNull && parentMoveCount > 1) {
        if (!haveStatic) {
            staticValue = StaticValue();
            haveStatic = true;
        }
        if (depth == 1 && staticValue - FutilityMarginDepth1 >= beta) return beta;
        if (depth == 2 && staticValue - FutilityMarginDepth2 >= beta) return beta;
        if (depth > 2 && staticValue - DeepReductionMargin >= beta) --depth;
        if (depth > 1 && !isPv && staticValue >= beta) {
            MakeNullMove();
            child.count = 0;
            // Overwrites Thread().hashMove too.
            const int16_t v = Negate(PvSearch(NullMoveDepth(depth), Negate(beta), static_cast<int16_t>(-beta + 1),
                                              child, {false, false, isPv}, parentMoveCount));
            UnmakeMove();
            if (Unwinding()) return 0;
            // Mate scores after passing say nothing reliable about the real moves.
            if (v > -NullMoveMateGuard && v < NullMoveMateGuard) {
                if (v >= beta) {
                    StoreNoMove(entryDepth, beta, hash::BoundLower);
                    return beta;
                }
                if (v < alpha - ThreatMargin) ++depth;  // passing loses a lot: a threat, look deeper
            }
        }
    }

    // ---- internal iterative deepening for a move to try first ----------------------------
    if (Thread().hashMove.slot == NoMoveSlot && depth >= IidMinDepth && isPv && alpha + 1 >= beta) {
        const int16_t inner = IidDepth(depth);
        child.count = 0;
        const int16_t v = PvSearch(inner, alpha, beta, child, {false, inCheck, isPv}, parentMoveCount);
        if (NodeLimitReached()) return 0;
        if (v <= alpha) {
            child.count = 0;
            PvSearch(inner, -ScoreLimit, beta, child, {true, inCheck, isPv}, parentMoveCount);
            if (NodeLimitReached()) return 0;
        }
        if (child.count > 0) {
            const PvMove& first = child.moves[0];
            Thread().hashMove = hash::HashMoveBytes{static_cast<uint8_t>(Current().board[first.from]), first.to, first.promo};
        }
    }

    // ---- the moves ----------------------------------------------------------------------------
    MoveList& list = GenerateMoves();
    const int n = list.count;
    if (n == 0) return inCheck ? MatedScore(fromRoot) : 0;
    MoveOrder order;
    if (n == 1)
        ++depth;  // a single reply costs nothing to look at deeper
    else
        OrderMovesLazily(order);

    const int16_t baseDepth = depth;
    ChildLoads loads{n, baseDepth};
    bool raised = false;
    int16_t best = alpha;
    Move bestMove = list.moves[n];

    // Sorted by ascending score: the best-ordered move is the last.
    for (int i = n; i >= 1; --i) {
        const Move m = OrderedMove(order, i);
        const int from = Current().pieceTable[m.slot].square;
        const int to = m.to;
        const int kindMoved = Current().pieceTable[m.slot].kind;
        depth = baseDepth;
        const bool capture = Current().board[to] != 0;
        const bool fullCheckTest = NeedsFullCheckTest(kindMoved, from, to, capture);
        const bool late = fromRoot > ReductionMinPlies && (!raised || alpha + 1 >= beta);
        const bool reducible = Reducible(m, i == n, late, depth);

        loads.BeforeMake(order, i, m, reducible, late);
        MakeMove(from, to, PromotionArg(m));
        const bool check = MoveGaveCheck(fullCheckTest, from, to);

        const bool reduced = reducible && !check;
        if (reduced) --depth;
        const bool childNull = !capture && !check;
        if (check && !raised && fromRoot < Thread().depthMark + CheckExtensionPlies) ++depth;
        loads.AfterMake(i, depth);

        int16_t v = SearchChild(static_cast<int16_t>(depth - 1), alpha, beta, child, {childNull, check, isPv},
                                raised, n);
        if (Unwinding()) {
            UnmakeMove();
            return 0;
        }

        // A reduced move that still beats alpha earns its plies back one at a time, up
        // to the depth the node was entered with.
        if (reduced && v > alpha) {
            while (v > alpha && depth < entryDepth) {
                ++depth;
                // Principal-variation nodes deep enough keep their scheme; the rest
                // take the full window as a non-principal node.
                const bool pvScheme = isPv && depth >= PvReSearchMinDepth;
                v = SearchChild(static_cast<int16_t>(depth - 1), alpha, beta, child, {childNull, check, pvScheme},
                                pvScheme && raised, n);
                if (Unwinding()) {
                    UnmakeMove();
                    return 0;
                }
            }
        }

        UnmakeMove();

        if (v > best) {
            if (v >= beta) {
                AddHistory(m, n - i);
                UpdateKillersPv(m);
                StoreMove(entryDepth, beta, hash::BoundLower, m);
                return beta;
            }
            bestMove = m;
            best = v;
            raised = true;
            alpha = v;
            SetLine(line, from, m, child);
        }
    }

    // Nodes entered without the null move (the sub-searches of a node) store nothing.
    if (kind.allowNull) StoreNodeResult(entryDepth, originalAlpha, alpha, best, bestMove);
    return alpha;
}

}  // namespace search
