// tests/search/search_fixture.h — running searches inside the test binary.
//
// The search polls standard input and takes its end for "quit", so the tests give
// it a pipe that stays open (and through which they can send lines), and they
// catch what it writes to standard output.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine_setup.h"
#include "uci/game_record.h"
#include "position/position_fixture.h"
#include "position/attacks.h"
#include "position/make_move.h"
#include "position/setup.h"
#include "position/state.h"
#include "search/pv_search.h"
#include "search/search_driver.h"
#include "search/search_node.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "search/reports.h"
#include "uci/go_command.h"

namespace search_testing {

// Write end of the pipe that replaces standard input for the whole test binary.
inline int InputWriter() {
    static const int writer = [] {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        dup2(fds[0], 0);
        close(fds[0]);
        return fds[1];
    }();
    return writer;
}

// Queues lines for the search's input poll.
inline void SendInput(const std::string& text) {
    const ssize_t written = write(InputWriter(), text.data(), text.size());
    (void)written;
}

// The position as "position fen" (or "position startpos") leaves it.
inline bool StartFrom(const std::string& fen) {
    EnsureEngineReady();
    InputWriter();
    uci::ResetGame();
    if (fen == "startpos") return true;
    hash::ClearHashTables();
    return position::ParseFen(fen);
}

// The limits of a "go" line, and a running search's control as the driver sets it
// up, for entering the nodes directly.
inline void SetUpSearch(const std::string& go) {
    search::ActiveLimits = uci::GoLimits(go);
    search::Stopping = search::StopReason::None;
    search::Control = search::SearchControl{};
}
inline void LimitDepth(int depth) { SetUpSearch("go depth " + std::to_string(depth)); }
inline void LimitNodes(int nodes) { SetUpSearch("go nodes " + std::to_string(nodes)); }

struct SearchResult {
    search::Result result;
    std::string best;    // the move as the game record keeps it
    std::string ponder;  // the expected reply
    std::string output;  // everything written to standard output
    uint64_t nodes;
};

// Plays the move a search handed back, as the go command does.
inline void PlayResult(const SearchResult& r) {
    position::MakeMove(r.result.from, r.result.to, r.result.promotion);
}

// Runs the driver on a "go" line's limits with standard output caught.
inline SearchResult RunDriver(const std::string& go) {
    std::fflush(stdout);
    char path[] = "/tmp/torvanell_search_XXXXXX";
    const int file = mkstemp(path);
    const int saved = dup(1);
    dup2(file, 1);
    SearchResult result;
    result.result = search::SearchDriver(uci::GoLimits(go));
    dup2(saved, 1);
    close(saved);
    result.best = result.result.recordText;
    result.ponder = result.result.ponderMove;
    result.nodes = search::Thread().nodes;
    lseek(file, 0, SEEK_SET);
    char buffer[4096];
    ssize_t got;
    while ((got = read(file, buffer, sizeof buffer)) > 0) result.output.append(buffer, got);
    close(file);
    unlink(path);
    return result;
}

inline SearchResult GoDepth(int depth) { return RunDriver("go depth " + std::to_string(depth)); }

// One RootSearch with the full window, prepared as the driver prepares a search.
inline int16_t RootScore(int depth) {
    using namespace search;
    LimitDepth(depth);
    hash::SearchGeneration = position::Current().ply;
    Thread().depthMark = position::Current().ply;
    Thread().nodes = 0;
    Control.firstIterationDone = true;
    search::Thread().selDepth = 0;
    PrepareStackBound();
    position::InCheckAtPly[position::PlyRow()] = position::KingAttacked(position::SideToMove());
    search::PvLine line;
    line.count = 0;
    std::fflush(stdout);
    const int saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    const int16_t score = RootSearch(static_cast<int16_t>(depth), -32767, 32767, line,
                                     position::InCheckAtPly[position::PlyRow()]);
    dup2(saved, 1);
    close(saved);
    close(null);
    return score;
}

// Everything a make changes, for comparing positions.
using testing_support::Snapshot;

}  // namespace search_testing
