#include "search/time_control.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine_setup.h"
#include "uci/game_record.h"
#include "position/setup.h"
#include "position/state.h"
#include "search/search_state.h"

namespace {

TEST(AllocateTime, UsesTheSideToMoveClockAndIncrement) {
    EnsureEngineReady();
    const struct {
        bool black;
        int32_t wtime, btime, winc, binc;
        int32_t expected;
    } cases[] = {
        {false, 820, 0, 0, 0, 20},
        {false, 820, 0, 100, 0, 110},
        {false, 0, 0, 500, 0, 450},     // go movetime 500
        {false, 820, 9999, 0, 100, 20},  // only the opponent has an increment
        {true, 9999, 4100, 0, 0, 100},
        {true, 9999, 4100, 1000, 50, 145},
        {false, -820, 0, 0, 0, -20},    // divisions round towards zero
        // Needs 64 bits on the way: the increment times 90 passes 32 bits.
        {false, INT32_MAX, 0, INT32_MAX, 0, 1932735282 + 52377649},
    };
    for (const auto& c : cases) {
        uci::ResetGame();
        if (c.black) position::PositionFlags |= position::BlackToMove;
        search::WhiteTime = c.wtime;
        search::BlackTime = c.btime;
        search::WhiteIncrement = c.winc;
        search::BlackIncrement = c.binc;
        EXPECT_EQ(search::AllocateTime(), c.expected)
            << c.black << " " << c.wtime << " " << c.btime << " " << c.winc << " " << c.binc;
    }
    uci::ResetGame();
    search::WhiteTime = search::BlackTime = search::WhiteIncrement = search::BlackIncrement = 0;
}

TEST(WithinTimeBudget, StopsAtNinetyPercentOrWithFiftyMillisecondsLeft) {
    enum Limit { Timed, Infinite, Depth, Nodes, Ponder };
    const struct {
        Limit limit;
        bool firstDone;
        int64_t budget;
        uint64_t elapsed;
        bool goOn;
    } cases[] = {
        {Timed, true, 1000, 899, true},
        {Timed, true, 1000, 900, false},   // 90 % of the budget
        {Timed, true, 400, 349, true},
        {Timed, true, 400, 350, false},    // 50 ms left, before 90 %
        {Timed, true, 20, 0, false},       // a budget that cannot be kept
        {Timed, false, 20, 5000, true},    // but not before the first iteration
        {Timed, true, -100, 0, false},     // a negative budget is used up at once
        {Timed, false, -100, 0, true},
        {Infinite, true, 10, 100000, true},
        {Depth, true, 10, 100000, true},
        {Nodes, true, 10, 100000, true},
        {Ponder, true, 10, 100000, true},
    };
    const uint64_t start = 5000000;
    for (const auto& c : cases) {
        search::InfiniteSearch = c.limit == Infinite;
        search::DepthLimit = c.limit == Depth ? 5 : 0;
        search::NodeLimit = c.limit == Nodes ? 1000 : 0;
        search::Pondering = c.limit == Ponder;
        search::FirstIterationDone = c.firstDone;
        search::TimeBudget = c.budget;
        search::SearchStartTime = start;
        EXPECT_EQ(search::WithinTimeBudget(start + c.elapsed), c.goOn)
            << c.limit << " " << c.firstDone << " " << c.budget << " " << c.elapsed;
    }
    search::InfiniteSearch = search::Pondering = search::FirstIterationDone = false;
    search::DepthLimit = search::NodeLimit = 0;
    search::TimeBudget = 0;
}

}  // namespace
