// The root of one iteration: every root move searched, the principal variation
// reported whenever the best move improves.
#include <cstring>
#include <string>

#include "hash/trans_table.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/moves.h"
#include "search/ordering.h"
#include "search/pv_search.h"
#include "search/search_node.h"
#include "search/time_control.h"
#include "shell/console.h"

namespace search {

namespace {

// Writes the move text into the root's entry of PlyMoveText: "e2e4", "e7e8q".
void SetRootMoveText(int from, int to, uint8_t promo) {
    const std::string text = shell::MoveText(from, to, promo);
    std::memcpy(PlyMoveText[position::Ply], text.c_str(), text.size() + 1);
}

void ReportLine(const shell::PvLine& line, int16_t score, int moveNumber) {
    const std::string text =
        shell::FormatPvInfo(line, score, moveNumber, PlyMoveText[position::Ply]);
    if (!text.empty()) shell::WriteLine(text);
}


}  // namespace

int16_t RootSearch(int16_t depth, int16_t alpha, int16_t beta, shell::PvLine& line,
                   bool allowNull, bool inCheck) {
    using namespace position;

    if (AbortFlag) return 0;
    if (NodeLimitReached()) return 0;
    if ((NodeCount & 2047) == 0 && !PollInput()) {
        AbortFlag = true;
        return 0;
    }
    ++NodeCount;
    if ((NodeCount & 524287) == 0) ReportProgress(shell::ClockMs());

    const int32_t d = Ply - hash::SearchGeneration;
    const int16_t u = static_cast<int16_t>(MateBound - d);
    if (u < beta) {
        beta = u;
        if (u <= alpha) return u;
    }
    const int16_t l = Negate(u);
    if (l > alpha) {
        alpha = l;
        if (l >= beta) return l;
    }

    if (depth <= 0) return Quiescence(alpha, beta, false);

    const int16_t origAlpha = alpha;
    hash::HashMove.slot = NoMoveSlot;
    const int16_t entryDepth = depth;
    InCheckAtPly[Ply] = inCheck;

    // Only the move of the table is wanted here; shallower records may still have one.
    if (depth > 3) {
        uint8_t hint = 128;
        hash::ProbeHash(static_cast<int16_t>(depth - 1), alpha, beta, hint);
        if (hash::HashMove.slot == NoMoveSlot)
            hash::ProbeHash(static_cast<int16_t>(depth - 2), alpha, beta, hint);
        if (hash::HashMove.slot == NoMoveSlot)
            hash::ProbeHash(static_cast<int16_t>(depth - 3), alpha, beta, hint);
    }

    GenerateMoves();
    MoveList& list = MoveLists[Ply];
    const int n = list.count;
    if (n == 0) return inCheck ? l : 0;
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

    shell::PvLine child;
    for (int i = n; i >= 1; --i) {
        const Move m = list.moves[i];
        const int from = PieceTable[m.slot].square;
        const int to = m.to;
        depth = baseDepth;
        RootMoveIndex = i;
        SetRootMoveText(from, to, m.promo);
        ReportProgress(shell::ClockMs());

        const bool fullCheckTest =
            NeedsFullCheckTest(PieceTable[m.slot].kind, from, to, Board[to] != 0);
        MakeMove(from, to, PromotionArg(m));
        const bool check = MoveGaveCheck(fullCheckTest, from, to);

        // Every root child is a principal-variation node until a move raises alpha.
        const int16_t v = SearchChild(static_cast<int16_t>(depth - 1), alpha, beta, child, allowNull, check,
                                      true, raised, n);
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
            if (DepthMark > 2) ReportLine(line, alpha, n - i + 1);
        }
    }
    if (!AbortFlag && DepthMark > 2) ReportLine(line, alpha, n);
    if (AbortFlag) return 0;

    if (alpha > origAlpha)
        StoreMove(entryDepth, best, hash::BoundExact, bestMove);
    else
        StoreNoMove(entryDepth, alpha, hash::BoundUpper);
    return alpha;
}

}  // namespace search
