// Iterative deepening with aspiration windows, and the move it hands back.
#include "search/search_driver.h"

#include <string_view>

#include "hash/trans_table.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "position/attacks.h"
#include "position/make_move.h"
#include "position/move_text.h"
#include "position/movegen.h"
#include "position/moves.h"
#include "search/margins.h"
#include "search/pv_search.h"
#include "search/search_node.h"
#include "search/search_state.h"
#include "search/time_control.h"

namespace search {

namespace {

// A square no move uses: marks a line that never received a move.
constexpr uint8_t NoLineSquare = 0;

std::string TextOf(const PvMove& m) { return position::MoveText(m.from, m.to, m.promo); }

// The second move of the variation last shown to the interface, when that variation
// starts with `best`; empty otherwise. The driver's own line can hold fewer moves (an
// iteration cut short keeps only its first), but the client ponders on what it saw.
std::string ShownReply(std::string_view best) {
    const std::string& shown = LastPvText;
    if (best.empty() || !shown.starts_with(best) || shown.size() <= best.size() + 1 || shown[best.size()] != ' ')
        return std::string();
    const size_t start = best.size() + 1;
    const size_t end = shown.find(' ', start);
    return shown.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The move without the blank that a reported first move can carry.
std::string_view MoveWord(std::string_view text) { return text.substr(0, text.find(' ')); }

// Whether `text` names a legal move on the board as it stands.
bool IsLegalText(const std::string& text) {
    int from, to, promotion;
    return position::ReadMoveText(text, from, to, promotion) && position::IsLegalMove(from, to, promotion);
}

}  // namespace

std::string SearchDriver() {
    using namespace position;

    // ---- preparation ----------------------------------------------------------------
    hash::SearchGeneration = Ply;
    InfoStartTime = platform::ClockMs();
    DepthMark = Ply;
    int16_t alpha = -ScoreLimit, beta = ScoreLimit;
    TimeBudget = AllocateTime();
    FirstIterationLimit = FirstIterationHardLimit(static_cast<int32_t>(TimeBudget));
    FirstIterationCutShort = false;
    SearchStartTime = InfoStartTime;
    LastInfoTime = SearchStartTime;
    int32_t iteration = 0;
    NodeCount = 0;
    StoppedByCommand = false;
    FirstIterationDone = false;
    platform::ConsoleSetup();
    AbortFlag = false;
    InCheckAtPly[Ply] = KingAttacked(SideToMove());
    LastPvText.clear();
    PonderMove.clear();
    BestMovePlayed = false;
    // The go command empties it too; a stale one must never name the move to play.
    PvFirstMove.clear();
    PrepareStackBound();

    PvLine line;
    line.count = 0;
    line.moves[0].from = NoLineSquare;

    // ---- iterative deepening ----------------------------------------------------------
    for (;;) {
        ++iteration;
        IterationDepth = iteration;
        SelDepth = 0;
        line.count = 0;
        const int16_t v = RootSearch(static_cast<int16_t>(iteration), alpha, beta, line, InCheckAtPly[Ply]);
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
    // The game record never outgrows what a position command accepts: at its end the
    // engine still answers, but plays nothing.
    const bool play = !StoppedByCommand && Ply < MaxGamePlies;
    // A first iteration cut short by its hard limit proves nothing about its moves
    // but the one it reported.
    const bool unsearched = FirstIterationCutShort && PvFirstMove.empty();
    if (line.moves[0].from == NoLineSquare || unsearched) {
        // The line never received a move: no legal move at all, or the search was
        // stopped before its first root move. Answer with the first legal move then.
        const MoveList& list = GenerateLegalMoves();
        if (list.count == 0) return "0000";
        const Move& m = list.moves[1];
        const int from = PieceTable[m.slot].square;
        const std::string text = MoveText(from, m.to, m.promo);
        if (play) MakeMove(from, m.to, PromotionArg(m));
        BestMovePlayed = play;
        return text;
    }

    std::string best = TextOf(line.moves[0]);
    if (line.count >= 2) PonderMove = TextOf(line.moves[1]);

    int from = line.moves[0].from;
    int to = line.moves[0].to;
    int promotion = PromotionArg(line.moves[0].promo);
    // The move last reported to the interface is the one that counts.
    const std::string& reported = PvFirstMove;
    if (!reported.empty() && reported != best) {
        best = reported;
        int reportedFrom, reportedTo, reportedPromotion;
        if (ReadMoveText(reported, reportedFrom, reportedTo, reportedPromotion)) {
            from = reportedFrom;
            to = reportedTo;
            promotion = reportedPromotion;
        }
    }

    MakeMove(from, to, promotion);
    const std::string shown = ShownReply(MoveWord(best));
    // The expected reply is offered only when it can be played after the move.
    if (!shown.empty() && IsLegalText(shown)) {
        PonderMove = shown;
    } else if (!PonderMove.empty()) {
        const PvMove& reply = line.moves[1];
        if (!IsLegalMove(reply.from, reply.to, PromotionArg(reply.promo)))
            PonderMove.clear();
    }
    if (!play) UnmakeMove();
    BestMovePlayed = play;
    return best;
}

}  // namespace search
