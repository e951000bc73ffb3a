// Iterative deepening with aspiration windows, and the move it hands back.
#include "search/search_driver.h"

#include "hash/trans_table.h"
#include "position/attacks.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/moves.h"
#include "search/pv_search.h"
#include "search/search_node.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "shell/console.h"
#include "shell/info_lines.h"

namespace search {

std::string PonderMove;

namespace {

constexpr int16_t AspirationMargin = 35;

// A square no move uses: marks a line that never received a move.
constexpr uint8_t NoLineSquare = 0;

std::string TextOf(const shell::PvMove& m) { return shell::MoveText(m.from, m.to, m.promo); }

// Promotion kind as the make functions take it: 2..5, or -1 for none.
int PromotionArg(const shell::PvMove& m) { return m.promo == position::NoPromotion ? -1 : m.promo; }

}  // namespace

std::string SearchDriver() {
    using namespace position;

    // ---- preparation ----------------------------------------------------------------
    hash::SearchGeneration = Ply;
    shell::InfoStartTime = shell::ClockMs();
    DepthMark = Ply;
    int16_t alpha = -ScoreLimit, beta = ScoreLimit;
    TimeBudget = AllocateTime();
    SearchStartTime = shell::InfoStartTime;
    shell::LastInfoTime = SearchStartTime;
    int32_t iteration = 0;
    NodeCount = 0;
    StoppedByCommand = false;
    FirstIterationDone = false;
    shell::ConsoleSetup();
    AbortFlag = false;
    InCheckAtPly[Ply] = KingAttacked(SideToMove());
    shell::LastPvText.clear();
    PonderMove.clear();
    // The go command empties it too; a stale one must never name the move to play.
    shell::PvFirstMove.clear();
    PrepareStackBound();

    shell::PvLine line;
    line.count = 0;
    line.moves[0].from = NoLineSquare;

    // ---- iterative deepening ----------------------------------------------------------
    for (;;) {
        ++iteration;
        shell::IterationDepth = iteration;
        shell::SelDepth = 0;
        line.count = 0;
        const int16_t v = RootSearch(static_cast<int16_t>(iteration), alpha, beta, line, true,
                                     InCheckAtPly[Ply]);
        FirstIterationDone = true;

        // No re-search at the same depth: a failed bound is opened for the next one.
        if (v <= alpha) {
            alpha = -ScoreLimit;
        } else if (v >= beta) {
            beta = ScoreLimit;
        } else {
            alpha = static_cast<int16_t>(v - AspirationMargin);
            beta = static_cast<int16_t>(v + AspirationMargin);
            ++DepthMark;
        }

        if (DepthMark - hash::SearchGeneration >= PlyLimit - 1) break;
        if (StopSearch) break;
        if (DepthLimit > 0 && iteration == DepthLimit) break;
        if (NodeLimitReached()) break;
        if (AbortFlag) break;
    }

    // ---- the result ---------------------------------------------------------------------
    if (line.moves[0].from == NoLineSquare) {
        // The line never received a move: no legal move at all, or the search was
        // stopped before its first root move. Answer with the first legal move then.
        GenerateLegalMoves();
        const MoveList& list = MoveLists[Ply];
        if (list.count == 0) return "0000";
        const Move& m = list.moves[1];
        const int from = PieceTable[m.slot].square;
        const std::string text = shell::MoveText(from, m.to, m.promo);
        if (!StoppedByCommand) MakeMove(from, m.to, PromotionArg(m));
        return text;
    }

    std::string best = TextOf(line.moves[0]);
    if (line.count >= 2) PonderMove = TextOf(line.moves[1]);

    int from = line.moves[0].from;
    int to = line.moves[0].to;
    int promotion = PromotionArg(line.moves[0]);
    // The move last reported to the interface is the one that counts.
    const std::string& reported = shell::PvFirstMove;
    if (!reported.empty() && reported != best) {
        best = reported;
        int reportedFrom, reportedTo, reportedPromotion;
        if (shell::ReadMoveText(reported, reportedFrom, reportedTo, reportedPromotion)) {
            from = reportedFrom;
            to = reportedTo;
            promotion = reportedPromotion;
        }
    }

    MakeMove(from, to, promotion);
    // The expected reply is offered only when it can be played after the move.
    if (!PonderMove.empty()) {
        const shell::PvMove& reply = line.moves[1];
        if (!IsLegalMove(reply.from, reply.to, PromotionArg(reply)))
            PonderMove.clear();
    }
    if (StoppedByCommand) UnmakeMove();
    return best;
}

}  // namespace search
