// Iterative deepening with aspiration windows, and the move it hands back.
#include "search/search_driver.h"

#include <algorithm>
#include <cstdlib>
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
#include "search/reports.h"
#include "search/scores.h"
#include "search/search_node.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/thread_pool.h"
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
    const std::string& shown = Thread().tables->lastPvText;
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

// Whether `score` proves a mate in `moves` moves or fewer for the side to move.
bool ProvesMate(int16_t score, int32_t moves) {
    // In 64 bits: "mate 2147483647" asks for any mate, and must not overflow; and
    // only a mate score proves a mate, however far the distance asked for.
    const int64_t least = std::max<int64_t>(MateBound - (2 * int64_t{moves} - 1), MateReportThreshold);
    return moves > 0 && score >= least && score <= MateBound;
}

bool Allowed(const Limits& limits, const position::Move& m) {
    return AllowsRootMove(limits, position::Current().pieceTable[m.slot].square, m.to, m.promo);
}

// The root moves the search may choose from: the legal ones, narrowed by searchmoves.
int CountRootChoices(const Limits& limits) {
    const position::MoveList& list = position::GenerateLegalMoves();
    int count = 0;
    for (int i = 1; i <= list.count; ++i) count += Allowed(limits, list.moves[i]);
    return count;
}

// One MultiPV iteration, its lines reported best first. False, with the last
// complete iteration's lines kept, when the search stopped before this one was done.
bool SearchMultiPv(int16_t depth, int count) {
    ThreadTables& t = *Thread().tables;
    PvLine* const fresh = t.freshLines;
    int16_t* const scores = t.freshScores;
    // A window from a little under the last line's score to a little over the first
    // line's, from the iteration before.
    const bool aspire = t.multiPvCount == count && std::abs(t.multiPvScores[0]) < MateReportThreshold &&
                        std::abs(t.multiPvScores[count - 1]) < MateReportThreshold;
    const int16_t low = aspire ? static_cast<int16_t>(t.multiPvScores[count - 1] - AspirationMargin) : -ScoreLimit;
    const int16_t high = aspire ? static_cast<int16_t>(t.multiPvScores[0] + AspirationMargin) : ScoreLimit;
    const bool inCheck = position::InCheckAtPly[position::PlyRow()];
    if (RootSearchMultiPv(depth, count, fresh, scores, inCheck, low, high) < count) return false;
    t.multiPvCount = count;
    for (int j = 0; j < count; ++j) {
        t.multiPvLines[j] = fresh[j];
        t.multiPvScores[j] = scores[j];
        ReportMultiPvLine(fresh[j], scores[j], j + 1);
    }
    Thread().tables->lastPvText = VariationText(fresh[0]);
    Thread().tables->pvFirstMove = Thread().tables->lastPvText.substr(0, 5);
    return true;
}

// A search of the strength asked for: fewer nodes, and its best moves to choose from.
Limits WithStrength(const Limits& asked) {
    Limits limits = asked;
    // At the top of the scale the limit is the full strength.
    if (limits.limitStrength && limits.elo >= StrongestLimitedElo) limits.limitStrength = false;
    if (!limits.limitStrength) return limits;
    const int32_t nodes = StrengthNodes(limits.elo);
    if (limits.nodes <= 0 || limits.nodes > nodes) limits.nodes = nodes;
    if (limits.multiPv < StrengthCandidates(limits.elo)) limits.multiPv = StrengthCandidates(limits.elo);
    return limits;
}

// The weaker player's pick among the lines of the last complete iteration becomes
// the line the answer is taken from.
void ChooseWeakerLine(const Limits& limits, PvLine& line) {
    ThreadTables& t = *Thread().tables;
    if (t.multiPvCount == 0) return;
    uint64_t seed = limits.seed;
    const int pick = ChooseCandidate(t.multiPvScores, t.multiPvCount, limits.elo, seed);
    line = t.multiPvLines[pick];
    Thread().tables->lastPvText = VariationText(line);
    Thread().tables->pvFirstMove = Thread().tables->lastPvText.substr(0, 5);
}

// A helper that completed a deeper iteration than the main thread gives the answer:
// its line is reported, as the main thread's own would have been.
void AnswerFromDeeperHelper(int completedDepth, PvLine& line) {
    PvLine deeper;
    int16_t score;
    int depth;
    if (!DeeperHelperLine(completedDepth, deeper, score, depth)) return;
    line = deeper;
    Thread().iterationDepth = depth;
    const std::string first = TextOf(line.moves[0]);
    ReportVariation(line, score, 1, first.c_str());
}

// A helper that has completed deeper iterations than the main thread has left their
// results in the table: the main thread goes on from the deepest of them rather
// than search those depths again (a depth limit still ends the search at its own
// iteration, or when any thread completes it). With one thread nothing changes.
void SkipHelperDepths(int32_t& iteration, int32_t depthLimit) {
    const int ahead = HelperCompletedDepth();
    if (ahead <= iteration || (depthLimit > 0 && ahead >= depthLimit)) return;
    Thread().depthMark += ahead - iteration;
    iteration = ahead;
}

}  // namespace

Result SearchDriver(const Limits& asked) {
    using namespace position;
    const Limits limits = WithStrength(asked);

    // ---- preparation ----------------------------------------------------------------
    hash::SearchGeneration = Current().ply;
    Thread().infoStartTime = platform::ClockMs();
    Thread().depthMark = Current().ply;
    int16_t alpha = -ScoreLimit, beta = ScoreLimit;
    ActiveLimits = limits;
    Stopping = StopReason::None;
    Control = SearchControl{};
    Control.pondering = limits.ponder;
    Control.infinite = limits.infinite;
    Control.timeBudget = AllocateTime(limits, SideToMove());
    Control.firstIterationLimit =
        FirstIterationHardLimit(limits, SideToMove(), static_cast<int32_t>(Control.timeBudget));
    Control.startTime = Thread().infoStartTime;
    Thread().lastInfoTime = Thread().infoStartTime;
    int32_t iteration = 0;
    int32_t completedDepth = 0;
    Thread().nodes = 0;
    platform::ConsoleSetup();
    InCheckAtPly[position::PlyRow()] = KingAttacked(SideToMove());
    Thread().tables->lastPvText.clear();
    // A stale one must never name the move to play.
    Thread().tables->pvFirstMove.clear();
    Thread().tables->multiPvCount = 0;
    PrepareStackBound();

    PvLine line;
    line.count = 0;
    line.moves[0].from = NoLineSquare;

    // ---- iterative deepening ----------------------------------------------------------
    StartHelpers(limits.threads - 1);
    const int lines = limits.multiPv > 1 ? std::min(limits.multiPv, CountRootChoices(limits)) : 1;
    const bool multiPv = limits.multiPv > 1 && lines > 0;
    while (multiPv) {
        ++iteration;
        Thread().iterationDepth = iteration;
        Thread().selDepth = 0;
        const bool complete = SearchMultiPv(static_cast<int16_t>(iteration), lines);
        Control.firstIterationDone = true;
        if (complete || Thread().tables->multiPvCount > 0) line = Thread().tables->multiPvLines[0];
        if (!complete) break;
        ++Thread().depthMark;
        if (AtIterationLimit()) break;
        if (limits.depth > 0 && iteration == limits.depth) break;
        if (ProvesMate(Thread().tables->multiPvScores[0], limits.mate)) break;
    }
    while (!multiPv) {
        ++iteration;
        Thread().iterationDepth = iteration;
        Thread().selDepth = 0;
        line.count = 0;
        const int16_t v = RootSearch(static_cast<int16_t>(iteration), alpha, beta, line, InCheckAtPly[position::PlyRow()]);
        Control.firstIterationDone = true;
        const bool exact = v > alpha && v < beta && !Unwinding();
        if (!Unwinding()) completedDepth = iteration;

        NextIterationWindow(v, alpha, beta);
        if (AtIterationLimit()) break;
        if (Aborting()) break;
        if (limits.depth > 0 && iteration == limits.depth) break;
        if (NodeLimitReached()) break;
        if (exact && ProvesMate(v, limits.mate)) break;
        SkipHelperDepths(iteration, limits.depth);
    }

    StopHelpers();
    if (!multiPv) AnswerFromDeeperHelper(completedDepth, line);
    if (limits.limitStrength && multiPv) ChooseWeakerLine(limits, line);

    // ---- the result ---------------------------------------------------------------------
    Result result;
    result.reason = Stopping;
    // A first iteration cut short by its hard limit proves nothing about its moves
    // but the one it reported.
    const bool unsearched = Control.firstIterationCutShort && Thread().tables->pvFirstMove.empty();
    if (line.moves[0].from == NoLineSquare || unsearched) {
        // The line never received a move: no legal move at all, or the search was
        // stopped before its first root move. Answer with the first legal move then.
        const MoveList& list = GenerateLegalMoves();
        if (list.count == 0) {
            result.bestMove = result.recordText = "0000";
            return result;
        }
        // The first of them that the search was allowed to choose.
        int first = 1;
        while (first < list.count && !Allowed(limits, list.moves[first])) ++first;
        const Move& m = list.moves[first];
        result.from = Current().pieceTable[m.slot].square;
        result.to = m.to;
        result.promotion = PromotionArg(m);
        result.bestMove = result.recordText = MoveText(result.from, m.to, m.promo);
        return result;
    }

    std::string best = TextOf(line.moves[0]);
    result.from = line.moves[0].from;
    result.to = line.moves[0].to;
    result.promotion = PromotionArg(line.moves[0].promo);
    // The move last reported to the interface is the one that counts.
    const std::string& reported = Thread().tables->pvFirstMove;
    if (!reported.empty() && reported != best) {
        best = reported;
        int reportedFrom, reportedTo, reportedPromotion;
        if (ReadMoveText(reported, reportedFrom, reportedTo, reportedPromotion)) {
            result.from = reportedFrom;
            result.to = reportedTo;
            result.promotion = reportedPromotion;
        }
    }
    result.recordText = best;
    result.bestMove = std::string(MoveWord(best));

    // The expected reply is offered only when it can be played after the move.
    MakeMove(result.from, result.to, result.promotion);
    const std::string shown = ShownReply(result.bestMove);
    if (!shown.empty() && IsLegalText(shown)) {
        result.ponderMove = shown;
    } else if (line.count >= 2) {
        const PvMove& reply = line.moves[1];
        if (IsLegalMove(reply.from, reply.to, PromotionArg(reply.promo))) result.ponderMove = TextOf(reply);
    }
    UnmakeMove();
    return result;
}

}  // namespace search
