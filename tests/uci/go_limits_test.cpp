/*
 * Checks how the text of a go line becomes the limits of a search, by calling the parsing
 * in-process and reading the results back. GoValueText yields the word behind a keyword,
 * ReadGoValue a number or the caller's default, and SetGoLimits fills the clocks, increments,
 * depth, nodes and mode flags in the search namespace. Those variables outlive a test, so the
 * tests set what they rely on beforehand and lower flags again at the end.
 */
#include <gtest/gtest.h>

#include "engine_setup.h"
#include "uci/game_record.h"
#include "position/setup.h"
#include "position/state.h"
#include "search/search_state.h"
#include "uci/go_command.h"
#include "search/reports.h"

using namespace uci;

TEST(GoValueText, TakesTheWordAfterTheFirstOccurrence) {
    const struct { const char* line; const char* keyword; const char* word; } cases[] = {
        {"go depth 5", "depth", "5"},
        {"go depth5", "depth", "5"},               // no blank needed
        {"go depth   12   nodes 3", "depth", "12"},
        {"go depth", "depth", ""},
        {"go nodes 7", "depth", ""},
        {"go wtime 300 btime 400", "time", "300"},  // inside a longer word
        {"go depth x9 wtime 5", "depth", "x9"},
    };
    for (const auto& c : cases) EXPECT_EQ(GoValueText(c.line, c.keyword), c.word) << c.line;
    EXPECT_EQ(ReadGoValue("go depth 5", "depth", 9), 5);
    EXPECT_EQ(ReadGoValue("go depth -4", "depth", 9), -4);
    // Text that does not start with a number counts like a missing word, so the default 9 comes
    // back; -4 above is a number and passes through unclamped.
    EXPECT_EQ(ReadGoValue("go depth x9", "depth", 9), 9);
    EXPECT_EQ(ReadGoValue("go depth", "depth", 9), 9);
    EXPECT_EQ(ReadGoValue("go", "winc", 0), 0);
}

TEST(SetGoLimits, ReadsEachFormOfTheGoLine) {
    struct Limits {
        int32_t wtime, btime, winc, binc, depth, nodes;
        bool infinite, ponder;
    };
    // A fixed time per move is held as the increment of the side to move, with both clocks at 0:
    // "go movetime 500" gives winc 500 for White and binc 500 for Black, and a wtime beside it is
    // ignored. A depth or node limit puts clocks and increments at 1000. A missing or zero depth
    // becomes 1, but -2 stays.
    const struct { const char* line; bool blackToMove; Limits expected; } cases[] = {
        {"go", false, {1000, 1000, 0, 0, 0, 0, false, false}},
        {"go wtime 60000 btime 50000 winc 1000 binc 900", false, {60000, 50000, 1000, 900, 0, 0, false, false}},
        {"go movetime 500 wtime 9000", true, {0, 0, 0, 500, 0, 0, false, false}},
        {"go movetime 500", false, {0, 0, 500, 0, 0, 0, false, false}},
        {"go depth 6 wtime 900", false, {1000, 1000, 1000, 1000, 6, 0, false, false}},
        {"go depth 0", false, {1000, 1000, 1000, 1000, 1, 0, false, false}},
        {"go depth", false, {1000, 1000, 1000, 1000, 1, 0, false, false}},
        {"go depth5", false, {1000, 1000, 1000, 1000, 5, 0, false, false}},
        {"go depth -2", false, {1000, 1000, 1000, 1000, -2, 0, false, false}},
        {"go nodes", false, {1000, 1000, 1000, 1000, 0, 100000, false, false}},
        {"go nodes 5000", false, {1000, 1000, 1000, 1000, 0, 5000, false, false}},
        {"go depth 6 infinite", false, {1000, 1000, 1000, 1000, 6, 0, true, false}},
        {"go infinite", false, {1000, 1000, 0, 0, 0, 0, true, false}},
        {"go ponder wtime 3000 btime 4000", false, {3000, 4000, 0, 0, 0, 0, false, true}},
        {"go wtime abc movestogo 40", false, {1000, 1000, 0, 0, 0, 0, false, false}},
    };
    EnsureEngineReady();
    for (const auto& c : cases) {
        using namespace search;
        // Also gives the move back to White after the Black row; otherwise the next row would find
        // its 500 in binc.
        uci::ResetGame();
        if (c.blackToMove) position::PositionFlags |= position::BlackToMove;
        // Stale values on purpose: without them the checks that SetGoLimits clears these would
        // pass even if it did nothing.
        StoppedByCommand = true;
        StopSearch = true;
        PvFirstMove = "e2e4 ";
        PonderStartTime = 0;
        SetGoLimits(c.line);
        const Limits& e = c.expected;
        EXPECT_EQ(WhiteTime, e.wtime) << c.line;
        EXPECT_EQ(BlackTime, e.btime) << c.line;
        EXPECT_EQ(WhiteIncrement, e.winc) << c.line;
        EXPECT_EQ(BlackIncrement, e.binc) << c.line;
        EXPECT_EQ(DepthLimit, e.depth) << c.line;
        EXPECT_EQ(NodeLimit, e.nodes) << c.line;
        EXPECT_EQ(InfiniteSearch, e.infinite) << c.line;
        EXPECT_EQ(Pondering, e.ponder) << c.line;
        // The start time was zeroed above, so a nonzero value proves that this go line set it,
        // which only the ponder row may do.
        EXPECT_EQ(PonderStartTime != 0, e.ponder) << c.line;
        EXPECT_FALSE(StoppedByCommand) << c.line;
        EXPECT_FALSE(StopSearch) << c.line;
        EXPECT_TRUE(PvFirstMove.empty()) << c.line;
    }
    uci::ResetGame();
    search::InfiniteSearch = false;
    search::Pondering = false;
}

TEST(SearchCommandsBetweenSearches, StopClearsTheLimitsAndPonderhitThePonderFlag) {
    using namespace search;
    Pondering = true;
    PonderHitCommand();
    EXPECT_FALSE(Pondering);

    // Everything StopCommand must clear is set first, and StopSearch is lowered so that its rise
    // can be seen.
    Pondering = InfiniteSearch = true;
    StopSearch = false;
    DepthLimit = 9;
    NodeLimit = 99;
    StopCommand();
    EXPECT_FALSE(Pondering);
    EXPECT_FALSE(InfiniteSearch);
    EXPECT_TRUE(StopSearch);
    EXPECT_EQ(DepthLimit, 0);
    EXPECT_EQ(NodeLimit, 0);
    StopSearch = false;
}
