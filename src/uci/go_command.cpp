// The go command: limits from the line, the search, the best-move reply.
#include "uci/go_command.h"

#include "position/state.h"
#include "search/search_driver.h"
#include "search/search_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/line_buffer.h"
#include "uci/command_words.h"
#include "uci/game_record.h"
#include "uci/interpreter.h"
#ifdef TORVANELL_FUZZ
#include "uci/fuzz_limits.h"
#endif

namespace uci {

namespace {

constexpr int32_t PlaceholderClock = 1000;
constexpr int32_t DefaultNodeLimit = 100000;

void SetAllClocks(int32_t ms) {
    search::WhiteTime = search::BlackTime = ms;
    search::WhiteIncrement = search::BlackIncrement = ms;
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

void SetGoLimits(std::string_view line) {
    using namespace search;
    StoppedByCommand = false;
    PvFirstMove.clear();
    SetAllClocks(0);
    FixedMoveTime = false;
    DepthLimit = 0;
    NodeLimit = 0;

    Pondering = Holds(line, "ponder");
    if (Pondering) PonderStartTime = platform::ClockMs();

    // The first of movetime, depth and nodes decides; only without them the clocks count.
    if (Holds(line, "movetime")) {
        const int32_t value = ReadGoValue(line, "movetime", 0);
        if (position::PositionFlags & position::BlackToMove) BlackIncrement = value;
        else WhiteIncrement = value;
        FixedMoveTime = true;
    } else if (Holds(line, "depth")) {
        DepthLimit = ReadGoValue(line, "depth", 0);
        if (DepthLimit == 0) DepthLimit = 1;
        SetAllClocks(PlaceholderClock);
    } else if (Holds(line, "nodes")) {
        NodeLimit = ReadGoValue(line, "nodes", 0);
        if (NodeLimit == 0) NodeLimit = DefaultNodeLimit;
        SetAllClocks(PlaceholderClock);
    } else {
        WhiteTime = ReadGoValue(line, "wtime", PlaceholderClock);
        BlackTime = ReadGoValue(line, "btime", PlaceholderClock);
        WhiteIncrement = ReadGoValue(line, "winc", 0);
        BlackIncrement = ReadGoValue(line, "binc", 0);
    }
    InfiniteSearch = Holds(line, "infinite");
    StopSearch = false;
#ifdef TORVANELL_FUZZ
    BoundSearchForFuzzing();
#endif
}

void GoCommand(std::string_view line) {
    SetGoLimits(line);
    const std::string best = search::SearchDriver();
    const bool noMove = best == "0000";
    // The reported move may carry its blank into the kept game, not into the reply.
    std::string reply = "bestmove " + best.substr(0, best.find(' '));
    if (!noMove && !search::PonderMove.empty()) reply += " ponder " + search::PonderMove;
    // The kept game follows the board: a move left unplayed is not added.
    if (search::BestMovePlayed) GameMoves += best + " ";
    // An infinite or ponder search that ended by itself (mate found, no move at all)
    // must still wait to be asked for its move.
    if (search::InfiniteSearch || search::Pondering) AwaitStopOrPonderHit();
    platform::WriteLine(reply);
    search::InfiniteSearch = false;
}

void AwaitStopOrPonderHit() {
    while (search::InfiniteSearch || search::Pondering) {
        if (!platform::InputAvailable()) {
            platform::IdleSleep();
            continue;
        }
        const std::string line = platform::ReadInput();
        if (!line.empty()) {
            // As during the search: isready answered, other lines kept for later.
            if (!InterpretDuringSearch(line)) return;
            continue;
        }
        if (platform::InputEnded()) {
            search::QuitRequested = true;
            return;
        }
    }
}

void PonderHitCommand() { search::Pondering = false; }

void StopCommand() {
    using namespace search;
    Pondering = false;
    StopSearch = true;
    InfiniteSearch = false;
    DepthLimit = 0;
    NodeLimit = 0;
}

}  // namespace uci
