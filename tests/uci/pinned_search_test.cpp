// Searches that pin what the bench positions never meet. Each case reaches a rule
// of the search at the very value of one of its margins (a static value exactly
// that far above beta, a check exactly that many plies past the depth mark, a
// null move that falls exactly one more than the threat margin), so moving that
// margin by one changes its node count. They run as the bench runs its own
// searches: from the start-up state, through the command interpreter, the exact
// node count read from the engine's counter.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "engine_setup.h"
#include "output_capture.h"
#include "search/search_state.h"
#include "uci/interpreter.h"
#include "uci/startup_state.h"
#include "uci_replies.h"

namespace {

struct PinnedSearch {
    const char* position;  // the text after "position "
    int depth;
    uint64_t nodes;
    const char* best;
    const char* pins;  // what the case meets that the bench does not
};

const PinnedSearch Searches[] = {
    {"startpos moves d2d4 c7c5 c1e3 d8b6 d4c5 b6b2", 8, 214277, "e3d4",
     "a static value exactly DeepReductionMargin above beta"},
    {"fen 8/6k1/6p1/8/5Q2/8/q5PK/8 b - - 0 1", 6, 28532, "a2d5",
     "checks exactly CheckExtensionPlies past the depth mark"},
    // Passing runs into a repetition, whose draw score lies exactly ThreatMargin + 1
    // below alpha. A null-window search otherwise answers alpha or beta: only a
    // draw or an exact score from the table falls that far below.
    {"startpos moves b2b3 c7c5 b1c3 d8c7 g2g3 b7b6 g1f3 g8f6 c1b2 c8a6 e2e4 e7e5 f1a6 b8a6 e1g1 f8e7 d1e2 a6b4 "
     "c3b5 c7b7 b2e5 b4c2 a1c1 c2b4 b5c7 e8f8 c7a8",
     7, 163113, "b7a8", "a null move that falls exactly ThreatMargin + 1 below alpha"},
};

struct SearchRun {
    uint64_t nodes = 0;
    std::string best;
};

// One search as the bench makes it: start-up state, position, go depth; no input
// is read meanwhile.
SearchRun SearchAsTheBench(const PinnedSearch& c) {
    EnsureEngineReady();
    const search::InputPump pump = search::PumpInput;
    search::PumpInput = nullptr;
    const std::string output = CaptureOutput([&] {
        uci::RestoreStartupState();
        uci::InterpretCommand(std::string("position ") + c.position);
        uci::InterpretCommand("go depth " + std::to_string(c.depth));
    });
    search::PumpInput = pump;
    SearchRun run;
    run.nodes = search::Thread().nodes;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (const auto reply = testing_engine::ParseBestMove(line)) run.best = reply->move;
    uci::RestoreStartupState();
    return run;
}

}  // namespace

TEST(PinnedSearch, ReproducesTheNodeCountsOfSearchesBeyondTheBench) {
    for (const PinnedSearch& c : Searches) {
        const SearchRun run = SearchAsTheBench(c);
        EXPECT_EQ(run.nodes, c.nodes) << c.position << " depth " << c.depth << ": " << c.pins;
        EXPECT_EQ(run.best, c.best) << c.position << " depth " << c.depth;
    }
}
