// The principal variation search of the nodes below the root.
#include "search/pv_search.h"

#include "hash/trans_table.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/moves.h"
#include "search/ordering.h"
#include "search/repetition.h"
#include "search/search_node.h"
#include "search/time_control.h"
#include "shell/console.h"

namespace search {

namespace {

constexpr int16_t RazorMargin[8] = {0, 125, 125, 300, 300, 400, 400, 500};

// Written by the probe of each node and read right after it; one byte for the whole
// search, like HashMove.
uint8_t HashHint = 128;

}  // namespace

int16_t PvSearch(int16_t depth, int16_t alpha, int16_t beta, shell::PvLine& line,
                 bool allowNull, bool inCheck, bool isPv, int32_t parentMoveCount) {
    using namespace position;

    // ---- node entry ----------------------------------------------------------------
    if (AbortFlag) return 0;
    if (NodeLimitReached()) return 0;
    if ((NodeCount & 2047) == 0) {
        if (!PollInput()) {
            AbortFlag = true;
            return 0;
        }
        ReportProgress(shell::ClockMs());
    }
    ++NodeCount;
    const int32_t d = Ply - hash::SearchGeneration;
    if (d > shell::SelDepth) shell::SelDepth = d;

    if (HalfmoveClock >= 100 || IsRepetition()) return 0;
    if (depth <= 0) return Quiescence(alpha, beta, isPv);
    if (AtStackBound()) return StaticValue();

    // Mate-distance pruning: no line through here can beat a mate already this near.
    const int16_t u = static_cast<int16_t>(MateBound - d);
    if (u < beta) {
        beta = u;
        if (u <= alpha) {
            StoreNoMove(depth, u, hash::BoundExact);
            return u;
        }
    }
    const int16_t l = Negate(u);
    if (l > alpha) {
        alpha = l;
        if (l >= beta) {
            StoreNoMove(depth, l, hash::BoundExact);
            return l;
        }
    }

    hash::HashMove.slot = NoMoveSlot;
    HashHint = 128;
    const int16_t probed = hash::ProbeHash(depth, alpha, beta, HashHint);
    if (probed != hash::HashMiss && !isPv) return probed;
    const bool noNull = HashHint == 3;

    const int16_t origAlpha = alpha;
    InCheckAtPly[Ply] = inCheck;
    const bool storeAtEnd = allowNull;
    const int16_t entryDepth = depth;
    bool haveStatic = false;
    int16_t e = -ScoreLimit;
    shell::PvLine child;
    child.count = 0;

    // ---- razoring: far below beta near the leaves, ask a shallow search to confirm ----
    if (!isPv && !inCheck && depth < 8 && alpha + 1 < beta && parentMoveCount > 1) {
        e = StaticValue();
        haveStatic = true;
        if (depth * 16 + e + RazorMargin[depth] < beta) {
            const int16_t s = static_cast<int16_t>(beta - RazorMargin[depth]);
            child.count = 0;
            const int16_t v = PvSearch(static_cast<int16_t>(depth - 3), static_cast<int16_t>(s - 1),
                                       s, child, false, false, isPv, parentMoveCount);
            if (NodeLimitReached()) return 0;
            if (AbortFlag) return 0;
            if (v < s) {
                StoreNoMove(entryDepth, v, hash::BoundExact);
                return v;
            }
        }
    }

    // ---- static prunings and the null move --------------------------------------------
    if (allowNull && !inCheck && !noNull && parentMoveCount > 1) {
        if (!haveStatic) {
            e = StaticValue();
            haveStatic = true;
        }
        if (depth == 1 && e - 300 >= beta) return beta;
        if (depth == 2 && e - 500 >= beta) return beta;
        if (depth > 2 && e - 900 >= beta) --depth;
        if (depth > 1 && !isPv && e >= beta) {
            MakeNullMove();
            const int16_t reduced = static_cast<int16_t>(depth > 6 ? depth / 2 - 1 : depth - 3);
            child.count = 0;
            const int16_t v = Negate(PvSearch(reduced, Negate(beta), static_cast<int16_t>(-beta + 1),
                                              child, false, false, isPv, parentMoveCount));
            UnmakeMove();
            if (Unwinding()) return 0;
            // Mate scores after passing say nothing reliable about the real moves.
            if (v > -14000 && v < 14000) {
                if (v >= beta) {
                    StoreNoMove(entryDepth, beta, hash::BoundLower);
                    return beta;
                }
                if (v < alpha - 200) ++depth;  // passing loses a lot: a threat, look deeper
            }
        }
    }

    // ---- internal iterative deepening for a move to try first ----------------------------
    if (hash::HashMove.slot == NoMoveSlot && depth > 2 && isPv && alpha + 1 >= beta) {
        const int16_t inner = static_cast<int16_t>(depth > 5 ? depth - 3 : depth - 2);
        child.count = 0;
        const int16_t v = PvSearch(inner, alpha, beta, child, false, inCheck, isPv, parentMoveCount);
        if (NodeLimitReached()) return 0;
        if (v <= alpha) {
            child.count = 0;
            PvSearch(inner, -ScoreLimit, beta, child, true, inCheck, isPv, parentMoveCount);
            if (NodeLimitReached()) return 0;
        }
        if (child.count > 0) {
            const shell::PvMove& first = child.moves[0];
            hash::HashMove.slot = static_cast<uint8_t>(Board[first.from]);
            hash::HashMove.to = first.to;
            hash::HashMove.promo = first.promo;
        }
    }

    // ---- the moves ----------------------------------------------------------------------------
    GenerateMoves();
    MoveList& list = MoveLists[Ply];
    const int n = list.count;
    if (n == 0) return inCheck ? l : 0;
    if (n == 1)
        ++depth;  // a single reply costs nothing to look at deeper
    else
        OrderMoves();

    const int16_t baseDepth = depth;
    bool raised = false;
    int16_t best = alpha;
    Move bestMove = list.moves[n];

    for (int i = n; i >= 1; --i) {
        const Move m = list.moves[i];
        const int from = PieceTable[m.slot].square;
        const int to = m.to;
        const int kind = PieceTable[m.slot].kind;
        depth = baseDepth;
        bool childNull = true;
        const bool capture = Board[to] != 0;
        const bool zeroHist = HistoryTable[Ply][kind][to] == 0;
        const bool fullCheckTest = NeedsFullCheckTest(kind, from, to, capture);

        MakeMove(from, to, PromotionArg(m));
        const bool check = MoveGaveCheck(fullCheckTest, from, to);

        bool reduced = false;
        if (i != n && m.promo == NoPromotion && !check && !capture &&
            ((d > 2 && (!raised || alpha + 1 >= beta)) || zeroHist) && depth > 1) {
            --depth;
            reduced = true;
        }
        if (capture || check) childNull = false;
        if (check && !raised && d < DepthMark + 40) ++depth;

        int16_t v = SearchChild(static_cast<int16_t>(depth - 1), alpha, beta, child, childNull, check, isPv,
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
                const bool pvScheme = isPv && depth >= 3;
                v = SearchChild(static_cast<int16_t>(depth - 1), alpha, beta, child, childNull, check, pvScheme,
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

    if (storeAtEnd) {
        if (alpha > origAlpha)
            StoreMove(entryDepth, best, hash::BoundExact, bestMove);
        else
            StoreNoMove(entryDepth, alpha, hash::BoundUpper);
    }
    return alpha;
}

}  // namespace search
