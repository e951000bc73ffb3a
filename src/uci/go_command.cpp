// The go command: limits from the line, the search, the move played, the reply.
#include "uci/go_command.h"

#include "platform/console.h"
#include "platform/line_buffer.h"
#include "position/make_move.h"
#include "position/state.h"
#include "search/search_driver.h"
#include "uci/command_words.h"
#include "uci/game_record.h"
#include "uci/input_pump.h"
#ifdef TORVANELL_FUZZ
#include "uci/fuzz_limits.h"
#endif

namespace uci {

namespace {

constexpr int32_t PlaceholderClock = 1000;
constexpr int32_t DefaultNodeLimit = 100000;

// A depth or node search still carries a clock, as the design has it: the one
// placeholder on both sides and as both increments.
void SetAllClocks(search::Limits& limits, int32_t ms) {
    limits.whiteTime = limits.blackTime = ms;
    limits.whiteIncrement = limits.blackIncrement = ms;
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
#ifdef TORVANELL_FUZZ
    BoundSearchForFuzzing(limits);
#endif
    return limits;
}

void GoCommand(std::string_view line) {
    const search::Result result = search::SearchDriver(GoLimits(line));
    const bool noMove = result.bestMove == "0000";
    std::string reply = "bestmove " + result.bestMove;
    if (!noMove && !result.ponderMove.empty()) reply += " ponder " + result.ponderMove;
    // A stopped search answers but does not play; nor does one at the end of the
    // longest game a position command accepts.
    const bool stopped = result.reason == search::StopReason::Command || result.reason == search::StopReason::Quit;
    if (!noMove && !stopped && position::Ply < position::MaxGamePlies) {
        position::MakeMove(result.from, result.to, result.promotion);
        GameMoves += result.recordText + " ";
    }
    // An infinite or ponder search that ended by itself (mate found, no move at all)
    // must still wait to be asked for its move.
    HoldAnswer();
    platform::WriteLine(reply);
}

}  // namespace uci
