// The root of one iteration: every root move searched, the principal variation
// reported whenever the best move improves.
#include <cstring>
#include <string>

#include "hash/trans_table.h"
#include "position/make_move.h"
#include "position/move_text.h"
#include "position/movegen.h"
#include "position/moves.h"
#include "search/killers.h"
#include "search/ordering.h"
#include "search/pv_search.h"
#include "search/search_node.h"

namespace search {

namespace {

// Writes the move text into the root's entry of PlyMoveText: "e2e4", "e7e8q".
void SetRootMoveText(int from, int to, uint8_t promo) {
    const std::string text = position::MoveText(from, to, promo);
    std::memcpy(PlyMoveText[position::Ply], text.c_str(), text.size() + 1);
}

// Principal-variation lines are printed from the third iteration of the game's
// first search on (DepthMark starts at the root's ply).
inline bool ReportsVariations() { return DepthMark > 2; }

void ReportLine(const PvLine& line, int16_t score, int moveNumber) {
    ReportVariation(line, score, moveNumber, PlyMoveText[position::Ply]);
}

// Only the move of the table is wanted here; shallower records may still have one.
void ProbeForRootMove(int16_t depth, int16_t alpha, int16_t beta) {
    for (int16_t shallower = 1; shallower <= 3 && HashMove.slot == position::NoMoveSlot; ++shallower) {
        const hash::ProbeResult probe = hash::ProbeHash(static_cast<int16_t>(depth - shallower), alpha, beta);
        if (probe.move.slot != hash::NoMoveByte) HashMove = probe.move;
    }
}

}  // namespace

int16_t RootSearch(int16_t depth, int16_t alpha, int16_t beta, PvLine& line, bool inCheck) {
    using namespace position;

    if (!EnterNode<false>()) return 0;
    if ((NodeCount & RootReportMask) == 0) ReportProgress(platform::ClockMs());

    int16_t cut;
    if (MateDistanceCut(PliesFromRoot(), alpha, beta, cut)) return cut;

    if (depth <= 0) return Quiescence(alpha, beta, false);

    const int16_t originalAlpha = alpha;
    HashMove.slot = NoMoveSlot;
    const int16_t entryDepth = depth;
    InCheckAtPly[Ply] = inCheck;
    if (depth > 3) ProbeForRootMove(depth, alpha, beta);

    MoveList& list = GenerateMoves();
    const int n = list.count;
    if (n == 0) return inCheck ? MatedScore(PliesFromRoot()) : 0;
    if (n == 1)
        ++depth;
    else
        OrderMoves();

    RootMoveCount = n;
    const int16_t baseDepth = depth;
    bool raised = false;
    int16_t best = alpha;
    Move bestMove = list.moves[1];
    // Until a move raises alpha the line's first move is the one tried last: the
    // fallback when this iteration is cut short or fails low.
    line.moves[0].to = list.moves[1].to;
    line.moves[0].promo = list.moves[1].promo;
    line.moves[0].from = static_cast<uint8_t>(PieceTable[list.moves[1].slot].square);

    PvLine child;
    for (int i = n; i >= 1; --i) {
        const Move m = list.moves[i];
        const int from = PieceTable[m.slot].square;
        const int to = m.to;
        depth = baseDepth;
        RootMoveIndex = i;
        SetRootMoveText(from, to, m.promo);
        ReportProgress(platform::ClockMs());

        const bool fullCheckTest = NeedsFullCheckTest(PieceTable[m.slot].kind, from, to, Board[to] != 0);
        MakeMove(from, to, PromotionArg(m));
        PrefetchChild(PositionKey, baseDepth);
        const bool check = MoveGaveCheck(fullCheckTest, from, to);

        // Every root child is a principal-variation node until a move raises alpha.
        const int16_t v = SearchChild(static_cast<int16_t>(depth - 1), alpha, beta, child, {true, check, true},
                                      raised, n);
        if (Unwinding()) {
            UnmakeMove();
            return 0;
        }
        UnmakeMove();

        if (v > best) {
            if (v >= beta) {
                AddHistory(m, n - i);
                UpdateKillersRoot(m);
                StoreMove(entryDepth, beta, hash::BoundLower, m);
                return beta;
            }
            bestMove = m;
            best = v;
            raised = true;
            alpha = v;
            SetLine(line, from, m, child);
            if (ReportsVariations()) ReportLine(line, alpha, n - i + 1);
        }
    }
    if (!AbortFlag && ReportsVariations()) ReportLine(line, alpha, n);
    if (AbortFlag) return 0;

    StoreNodeResult(entryDepth, originalAlpha, alpha, best, bestMove);
    return alpha;
}

}  // namespace search
