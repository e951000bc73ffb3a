// The root of one iteration: every root move searched, the principal variation
// reported whenever the best move improves.
#include <algorithm>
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
    std::memcpy(PlyMoveText[position::PlyRow()], text.c_str(), text.size() + 1);
}

// Principal-variation lines are printed from the third iteration of the game's
// first search on (Thread().depthMark starts at the root's ply). A MultiPV search reports
// its lines together, once each iteration is done.
inline bool ReportsVariations() { return Thread().depthMark > 2 && ActiveLimits.multiPv <= 1; }

// Leaves in the list only the root moves "searchmoves" names.
void KeepRootChoices(position::MoveList& list) {
    const Limits& limits = ActiveLimits;
    int kept = 0;
    for (int i = 1; i <= list.count; ++i) {
        const position::Move& m = list.moves[i];
        if (AllowsRootMove(limits, position::Current().pieceTable[m.slot].square, m.to, m.promo)) list.moves[++kept] = m;
    }
    list.count = kept;
}

// The moves of the root in the order it searches them, narrowed by searchmoves; a
// single legal reply is searched a ply deeper (a choice narrowed to one is not).
// Null when the root has no legal move.
position::MoveList* PrepareRootMoves(int16_t& depth) {
    position::MoveList& list = position::GenerateMoves();
    if (list.count == 0) return nullptr;
    const bool singleReply = list.count == 1;
    if (ActiveLimits.searchMoveCount > 0) KeepRootChoices(list);
    if (singleReply)
        ++depth;
    else if (list.count > 1)
        OrderMoves();
    Thread().rootMoveCount = list.count;
    return &list;
}

void ReportLine(const PvLine& line, int16_t score, int moveNumber) {
    ReportVariation(line, score, moveNumber, PlyMoveText[position::PlyRow()]);
}

// Enters root move `i` of the list: its text and the progress line, the make, the
// loads of the child's table lines. True when the move gives check.
bool EnterRootMove(const position::Move& m, int i, int16_t depth) {
    using namespace position;
    const int from = Current().pieceTable[m.slot].square;
    Thread().rootMoveIndex = i;
    SetRootMoveText(from, m.to, m.promo);
    ReportProgress(platform::ClockMs());
    const bool fullCheckTest = NeedsFullCheckTest(Current().pieceTable[m.slot].kind, from, m.to, Current().board[m.to] != 0);
    MakeMove(from, m.to, PromotionArg(m));
    PrefetchChild(Current().positionKey, depth);
    return MoveGaveCheck(fullCheckTest, from, m.to);
}

// Only the move of the table is wanted here; shallower records may still have one.
void ProbeForRootMove(int16_t depth, int16_t alpha, int16_t beta) {
    for (int16_t shallower = 1; shallower <= 3 && Thread().hashMove.slot == position::NoMoveSlot; ++shallower) {
        const hash::ProbeResult probe = hash::ProbeHash(static_cast<int16_t>(depth - shallower), alpha, beta);
        if (probe.move.slot != hash::NoMoveByte) Thread().hashMove = probe.move;
    }
}

// Whether `line` begins with the root move `m`, whose man stands on `from`.
inline bool BeginsWith(const PvLine& line, int from, const position::Move& m) {
    const PvMove& first = line.moves[0];
    return first.from == from && first.to == m.to && first.promo == m.promo;
}

// The last iteration's lines first, best on top (the list is searched from its end):
// their scores set the bar the other moves must beat at once.
void PutLinesFirst(position::MoveList& list) {
    const ThreadTables& t = *Thread().tables;
    int top = list.count;
    for (int j = 0; j < t.multiPvCount && top > 1; ++j) {
        for (int i = top; i >= 1; --i) {
            const position::Move m = list.moves[i];
            if (!BeginsWith(t.multiPvLines[j], position::Current().pieceTable[m.slot].square, m)) continue;
            for (int k = i; k < top; ++k) list.moves[k] = list.moves[k + 1];
            list.moves[top--] = m;
            break;
        }
    }
}

// One pass of a MultiPV root over its moves, within a window. Until the best `count`
// are found every move above the floor gets its exact score; then a move needs one
// only when it beats the last of them (a scout first). A score at the ceiling or
// above is searched again without it. A later pass leaves out the moves already in
// the lines.
struct MultiPvPass {
    position::MoveList& list;
    int16_t depth;
    int count;
    PvLine* lines;
    int16_t* scores;
    int filled = 0;

    bool InLines(int from, const position::Move& m) const {
        for (int j = 0; j < filled; ++j) {
            if (BeginsWith(lines[j], from, m)) return true;
        }
        return false;
    }

    void Run(int16_t low, int16_t high) {
        using namespace position;
        const int n = list.count;
        const int alreadyFilled = filled;
        PvLine child;
        for (int i = n; i >= 1; --i) {
            const Move m = list.moves[i];
            const int from = Current().pieceTable[m.slot].square;
            if (alreadyFilled > 0 && InLines(from, m)) continue;
            const bool check = EnterRootMove(m, i, depth);
            const bool full = filled < count;
            const int16_t floor = full ? low : std::max(low, scores[count - 1]);
            int16_t v = SearchChild(static_cast<int16_t>(depth - 1), floor, high, child, {true, check, true}, !full, n);
            if (!Unwinding() && v >= high && high < ScoreLimit)
                v = SearchChild(static_cast<int16_t>(depth - 1), floor, ScoreLimit, child, {true, check, true}, false,
                                n);
            UnmakeMove();
            if (Unwinding()) return;
            if (v <= floor) continue;

            int at = full ? filled++ : count - 1;
            for (; at > 0 && scores[at - 1] < v; --at) {
                scores[at] = scores[at - 1];
                lines[at] = lines[at - 1];
            }
            scores[at] = v;
            SetLine(lines[at], from, m, child);
        }
    }
};

}  // namespace

int16_t RootSearch(int16_t depth, int16_t alpha, int16_t beta, PvLine& line, bool inCheck) {
    using namespace position;

    if (!EnterNode<false>()) return 0;
    if ((Thread().nodes & RootReportMask) == 0) ReportProgress(platform::ClockMs());

    int16_t cut;
    if (MateDistanceCut(PliesFromRoot(), alpha, beta, cut)) return cut;

    if (depth <= 0) return Quiescence(alpha, beta, false);

    const int16_t originalAlpha = alpha;
    Thread().hashMove.slot = NoMoveSlot;
    const int16_t entryDepth = depth;
    InCheckAtPly[position::PlyRow()] = inCheck;
    if (depth > 3) ProbeForRootMove(depth, alpha, beta);

    MoveList* const moves = PrepareRootMoves(depth);
    if (!moves) return inCheck ? MatedScore(PliesFromRoot()) : 0;
    MoveList& list = *moves;
    const int n = list.count;
    if (n == 0) return NoScore;
    // A root narrowed to some of its moves has no value of its own to keep.
    const bool narrowed = ActiveLimits.searchMoveCount > 0;
    const int16_t baseDepth = depth;
    bool raised = false;
    int16_t best = alpha;
    Move bestMove = list.moves[1];
    // Until a move raises alpha the line's first move is the one tried last: the
    // fallback when this iteration is cut short or fails low.
    line.moves[0].to = list.moves[1].to;
    line.moves[0].promo = list.moves[1].promo;
    line.moves[0].from = static_cast<uint8_t>(Current().pieceTable[list.moves[1].slot].square);

    PvLine child;
    for (int i = n; i >= 1; --i) {
        const Move m = list.moves[i];
        const int from = Current().pieceTable[m.slot].square;
        depth = baseDepth;
        const bool check = EnterRootMove(m, i, baseDepth);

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
                if (!narrowed) StoreMove(entryDepth, beta, hash::BoundLower, m);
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
    if (!Aborting() && ReportsVariations()) ReportLine(line, alpha, n);
    if (Aborting()) return 0;

    if (!narrowed) StoreNodeResult(entryDepth, originalAlpha, alpha, best, bestMove);
    return alpha;
}

int RootSearchMultiPv(int16_t depth, int count, PvLine* lines, int16_t* scores, bool inCheck, int16_t low,
                      int16_t high) {
    using namespace position;

    if (!EnterNode<false>()) return 0;
    Thread().hashMove.slot = NoMoveSlot;
    InCheckAtPly[position::PlyRow()] = inCheck;
    if (depth > 3) ProbeForRootMove(depth, -ScoreLimit, ScoreLimit);
    MoveList* const moves = PrepareRootMoves(depth);
    if (!moves) return 0;
    MoveList& list = *moves;
    PutLinesFirst(list);
    MultiPvPass pass{list, depth, count, lines, scores};
    pass.Run(low, high);
    // Fewer lines than asked above the window: only the moves under it are searched
    // again, below it, so the lines found stand.
    if (pass.filled < count && low > -ScoreLimit && !Unwinding()) pass.Run(-ScoreLimit, static_cast<int16_t>(low + 1));
    return Unwinding() ? 0 : pass.filled;
}

}  // namespace search
