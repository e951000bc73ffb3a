// The go command: limits from the line, the search, the move played, the reply.
#include "uci/go_command.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/line_buffer.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/state.h"
#include "search/search_driver.h"
#include "search/thread_pool.h"
#include "search/time_control.h"
#include "platform/clock.h"
#include "uci/command_words.h"
#include "uci/game_record.h"
#include "uci/input_pump.h"
#include "uci/options.h"
#ifdef TORVANELL_FUZZ
#include "uci/fuzz_limits.h"
#endif

namespace uci {

namespace {

constexpr int32_t PlaceholderClock = 1000;
constexpr int32_t DefaultNodeLimit = 100000;
// The share of its time budget a weaker player takes for a move.
constexpr int64_t LimitedThinkPercent = 60;

// A depth or node search still carries a clock, as the design has it: the one
// placeholder on both sides and as both increments.
void SetAllClocks(search::Limits& limits, int32_t ms) {
    limits.whiteTime = limits.blackTime = ms;
    limits.whiteIncrement = limits.blackIncrement = ms;
}

// The words of a go line that end a searchmoves list.
bool IsGoKeyword(std::string_view word) {
    constexpr std::string_view Keywords[] = {"searchmoves", "ponder", "wtime",  "btime", "winc",    "binc",
                                             "movestogo",   "depth",  "nodes",  "mate",  "movetime", "infinite"};
    for (const std::string_view keyword : Keywords)
        if (word == keyword) return true;
    return false;
}

// The legal moves listed after "searchmoves", up to the next keyword; a word that is
// not a legal move here is skipped, and so is a repeat.
void ReadSearchMoves(std::string_view line, search::Limits& limits) {
    constexpr std::string_view Keyword = "searchmoves";
    const size_t at = line.find(Keyword);
    if (at == std::string_view::npos) return;
    std::string_view rest = line.substr(at + Keyword.size());
    for (std::string_view word = TakeWord(rest); !word.empty() && !IsGoKeyword(word); word = TakeWord(rest)) {
        int from, to, promo;
        if (!ReadMoveWord(word, from, to, promo) || !position::IsLegalMove(from, to, promo)) continue;
        const search::PvMove move{static_cast<uint8_t>(to),
                                  static_cast<uint8_t>(promo < 0 ? position::NoPromotion : promo),
                                  static_cast<uint8_t>(from)};
        const bool repeat = search::ListsMove(limits.searchMoves, limits.searchMoveCount, move.from, move.to, move.promo);
        if (!repeat && limits.searchMoveCount < search::MaxRootChoices) limits.searchMoves[limits.searchMoveCount++] = move;
    }
}

}  // namespace

std::string GoValueText(std::string_view line, std::string_view keyword) {
    const size_t at = line.find(keyword);
    if (at == std::string_view::npos) return std::string();
    const std::string_view rest = platform::TrimControls(line.substr(at + keyword.size()));
    return std::string(rest.substr(0, rest.find(' ')));
}

int32_t ReadGoValue(std::string_view line, std::string_view keyword, int32_t fallback) {
    int32_t value = fallback;
    if (!ReadInt32(GoValueText(line, keyword), value)) return fallback;
    return value;
}

search::Limits GoLimits(std::string_view line) {
    search::Limits limits;
    limits.ponder = Holds(line, "ponder");
    // The first of movetime, depth and nodes decides; only without them the clocks count.
    if (Holds(line, "movetime")) {
        limits.fixedMoveTime = true;
        limits.moveTime = ReadGoValue(line, "movetime", 0);
    } else if (Holds(line, "depth")) {
        limits.depth = ReadGoValue(line, "depth", 0);
        if (limits.depth == 0) limits.depth = 1;
        SetAllClocks(limits, PlaceholderClock);
    } else if (Holds(line, "nodes")) {
        limits.nodes = ReadGoValue(line, "nodes", 0);
        if (limits.nodes == 0) limits.nodes = DefaultNodeLimit;
        SetAllClocks(limits, PlaceholderClock);
    } else {
        limits.whiteTime = ReadGoValue(line, "wtime", PlaceholderClock);
        limits.blackTime = ReadGoValue(line, "btime", PlaceholderClock);
        limits.whiteIncrement = ReadGoValue(line, "winc", 0);
        limits.blackIncrement = ReadGoValue(line, "binc", 0);
    }
    limits.infinite = Holds(line, "infinite");
    if (Holds(line, "mate")) {
        // A figure under 1 asks for no mate at all.
        limits.mate = std::max(ReadGoValue(line, "mate", 0), 0);
        // A mate search with no other limit runs until it proves the mate.
        limits.untilMate = limits.mate > 0 && !limits.fixedMoveTime && limits.depth == 0 && limits.nodes == 0 &&
                           !Holds(line, "wtime") && !Holds(line, "btime");
    }
    ReadSearchMoves(line, limits);
    limits.multiPv = Options.multiPv;
    limits.threads = search::SearchThreads();
    limits.limitStrength = Options.limitStrength;
    limits.elo = Options.elo;
    // One seed per game and position: the same game replays alike, a new one differs.
    limits.seed = GameSeed ^ (static_cast<uint64_t>(position::Current().ply) * 0xD6E8FEB86659FD93ull);
#ifdef TORVANELL_FUZZ
    BoundSearchForFuzzing(limits);
#endif
    return limits;
}

void GoCommand(std::string_view line) {
    const uint64_t start = platform::ClockMs();
    const search::Limits limits = GoLimits(line);
    const int64_t budget = search::AllocateTime(limits, position::SideToMove());
    const search::Result result = search::SearchDriver(limits);
    const bool noMove = result.bestMove == "0000";
    std::string reply = "bestmove " + result.bestMove;
    if (!noMove && !result.ponderMove.empty()) reply += " ponder " + result.ponderMove;
    // A stopped search answers but does not play; nor does one at the end of the
    // longest game a position command accepts.
    const bool stopped = result.reason == search::StopReason::Command || result.reason == search::StopReason::Quit;
    if (!noMove && !stopped && position::Current().ply < position::MaxGamePlies) {
        position::MakeMove(result.from, result.to, result.promotion);
        GameMoves += result.recordText + " ";
    }
    // An infinite or ponder search that ended by itself (mate found, no move at all)
    // must still wait to be asked for its move.
    HoldAnswer();
    // A weaker player's small search is quick; on a clock it still takes part of its
    // time, as a person would, rather than answering at once all game.
    const bool onClock = !limits.fixedMoveTime && limits.depth == 0 && limits.nodes == 0 && !limits.infinite &&
                         !limits.ponder && !limits.untilMate;
    if (limits.limitStrength && onClock && !stopped && budget > 0)
        HoldUntil(start + static_cast<uint64_t>(budget * LimitedThinkPercent / 100));
    platform::WriteLine(reply);
}

}  // namespace uci
