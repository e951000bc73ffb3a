#include <gtest/gtest.h>

#include "search/limits.h"
#include "uci/go_command.h"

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

TEST(GoLimits, ReadsEachFormOfTheGoLine) {
    struct Expected {
        int32_t wtime, btime, winc, binc, depth, nodes, movetime;  // movetime -1: none
        bool infinite, ponder;
    };
    const struct { const char* line; Expected expected; } cases[] = {
        {"go", {1000, 1000, 0, 0, 0, 0, -1, false, false}},
        {"go wtime 60000 btime 50000 winc 1000 binc 900", {60000, 50000, 1000, 900, 0, 0, -1, false, false}},
        {"go movetime 500 wtime 9000", {0, 0, 0, 0, 0, 0, 500, false, false}},
        {"go movetime 500", {0, 0, 0, 0, 0, 0, 500, false, false}},
        {"go movetime x", {0, 0, 0, 0, 0, 0, 0, false, false}},
        {"go depth 6 wtime 900", {1000, 1000, 1000, 1000, 6, 0, -1, false, false}},
        {"go depth 0", {1000, 1000, 1000, 1000, 1, 0, -1, false, false}},
        {"go depth", {1000, 1000, 1000, 1000, 1, 0, -1, false, false}},
        {"go depth5", {1000, 1000, 1000, 1000, 5, 0, -1, false, false}},
        {"go depth -2", {1000, 1000, 1000, 1000, -2, 0, -1, false, false}},
        {"go nodes", {1000, 1000, 1000, 1000, 0, 100000, -1, false, false}},
        {"go nodes 5000", {1000, 1000, 1000, 1000, 0, 5000, -1, false, false}},
        {"go depth 6 infinite", {1000, 1000, 1000, 1000, 6, 0, -1, true, false}},
        {"go infinite", {1000, 1000, 0, 0, 0, 0, -1, true, false}},
        {"go ponder wtime 3000 btime 4000", {3000, 4000, 0, 0, 0, 0, -1, false, true}},
        {"go wtime abc movestogo 40", {1000, 1000, 0, 0, 0, 0, -1, false, false}},
    };
    for (const auto& c : cases) {
        const search::Limits limits = GoLimits(c.line);
        const Expected& e = c.expected;
        EXPECT_EQ(limits.whiteTime, e.wtime) << c.line;
        EXPECT_EQ(limits.blackTime, e.btime) << c.line;
        EXPECT_EQ(limits.whiteIncrement, e.winc) << c.line;
        EXPECT_EQ(limits.blackIncrement, e.binc) << c.line;
        EXPECT_EQ(limits.depth, e.depth) << c.line;
        EXPECT_EQ(limits.nodes, e.nodes) << c.line;
        EXPECT_EQ(limits.fixedMoveTime, e.movetime >= 0) << c.line;
        EXPECT_EQ(limits.moveTime, e.movetime >= 0 ? e.movetime : 0) << c.line;
        EXPECT_EQ(limits.infinite, e.infinite) << c.line;
        EXPECT_EQ(limits.ponder, e.ponder) << c.line;
    }
}
