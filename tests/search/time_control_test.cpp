#include "search/time_control.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine_setup.h"
#include "uci/game_record.h"
#include "position/setup.h"
#include "position/state.h"
#include "search/search_state.h"

namespace {

TEST(AllocateTime, UsesTheSideToMoveClockAndIncrementWithinTheClock) {
    EnsureEngineReady();
    const struct {
        bool black, fixed;
        int32_t wtime, btime, winc, binc;
        int32_t expected;
    } cases[] = {
        {false, false, 820, 0, 0, 0, 20},
        {false, false, 820, 0, 100, 0, 110},
        {false, true, 0, 0, 500, 0, 450},      // go movetime 500: the clocks are not real
        {false, false, 820, 9999, 0, 100, 20},  // only the opponent has an increment
        {true, false, 9999, 4100, 0, 0, 100},
        {true, false, 9999, 4100, 1000, 50, 145},
        {false, true, -820, 0, 0, 0, -20},     // divisions round towards zero
        // Needs 64 bits on the way: the increment times 90 passes 32 bits.
        {false, true, INT32_MAX, 0, INT32_MAX, 0, 1932735282 + 52377649},
        // The increment is credited after the move: never past the clock less 50 ms.
        {false, false, 50, 50, 1000, 1000, 0},
        {false, false, 30, 50, 1000, 1000, 0},
        {false, false, -500, 50, 1000, 1000, 0},
        {false, false, 1000, 50, 1000, 1000, 924},  // 24 + 900, within 950
        {true, false, 50, 200, 1000, 1000, 150},   // 4 + 900, cut to 150
        {false, false, 10000, 10000, 100, 100, 333},  // ordinary clocks: the formula alone
        {false, false, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        uci::ResetGame();
        if (c.black) position::PositionFlags |= position::BlackToMove;
        search::FixedMoveTime = c.fixed;
        search::WhiteTime = c.wtime;
        search::BlackTime = c.btime;
        search::WhiteIncrement = c.winc;
        search::BlackIncrement = c.binc;
        EXPECT_EQ(search::AllocateTime(), c.expected)
            << c.black << " " << c.wtime << " " << c.btime << " " << c.winc << " " << c.binc;
    }
    uci::ResetGame();
    search::FixedMoveTime = false;
    search::WhiteTime = search::BlackTime = search::WhiteIncrement = search::BlackIncrement = 0;
}

TEST(FirstIterationHardLimit, IsTheMoveTimeOrATenthOfTheClockWithinItButNeverUnderTenMs) {
    EnsureEngineReady();
    const struct {
        bool fixed;
        int32_t wtime, winc, budget;
        int64_t expected;
    } cases[] = {
        {true, 0, 5, 4, 10},          // go movetime 5: never under 10 ms
        {true, 0, 500, 450, 500},     // go movetime 500
        {false, 1000, 0, 24, 100},    // a tenth of the clock
        {false, 10000, 100, 333, 1000},
        {false, 60000, 0, 1463, 6000},
        {false, 1000, 5000, 950, 950},  // the budget when larger, within the clock less 50
        {false, 50, 1000, 0, 10},     // no time at all: still 10 ms for depth 1
        {false, 0, 0, 0, 10},
        {false, -300, 0, 0, 10},
    };
    for (const auto& c : cases) {
        uci::ResetGame();
        search::FixedMoveTime = c.fixed;
        search::WhiteTime = c.wtime;
        search::BlackTime = 999999;
        search::WhiteIncrement = c.winc;
        search::BlackIncrement = 0;
        EXPECT_EQ(search::FirstIterationHardLimit(c.budget), c.expected)
            << c.fixed << " " << c.wtime << " " << c.winc << " " << c.budget;
    }
    uci::ResetGame();
    search::FixedMoveTime = false;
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
        {Timed, false, 20, 4999, true},    // but the first iteration runs to its hard limit
        {Timed, false, 20, 5000, false},
        {Timed, true, -100, 0, false},     // a negative budget is used up at once
        {Timed, false, -100, 0, true},
        {Infinite, true, 10, 100000, true},
        {Infinite, false, 10, 100000, true},
        {Depth, true, 10, 100000, true},
        {Depth, false, 10, 100000, true},
        {Nodes, true, 10, 100000, true},
        {Ponder, true, 10, 100000, true},
        {Ponder, false, 10, 100000, true},
    };
    const uint64_t start = 5000000;
    for (const auto& c : cases) {
        search::InfiniteSearch = c.limit == Infinite;
        search::DepthLimit = c.limit == Depth ? 5 : 0;
        search::NodeLimit = c.limit == Nodes ? 1000 : 0;
        search::Pondering = c.limit == Ponder;
        search::FirstIterationDone = c.firstDone;
        search::FirstIterationLimit = 5000;
        search::FirstIterationCutShort = false;
        search::TimeBudget = c.budget;
        search::SearchStartTime = start;
        EXPECT_EQ(search::WithinTimeBudget(start + c.elapsed), c.goOn)
            << c.limit << " " << c.firstDone << " " << c.budget << " " << c.elapsed;
        // Only the hard limit marks a first iteration as cut short.
        EXPECT_EQ(search::FirstIterationCutShort, !c.firstDone && !c.goOn) << c.limit << " " << c.elapsed;
    }
    search::InfiniteSearch = search::Pondering = search::FirstIterationDone = false;
    search::DepthLimit = search::NodeLimit = 0;
    search::TimeBudget = 0;
}

}  // namespace
