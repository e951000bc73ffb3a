#include "search/time_control.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/clock.h"
#include "search/search_state.h"

namespace {

// The limits of a clock search.
search::Limits Clocks(int32_t wtime, int32_t btime, int32_t winc, int32_t binc) {
    search::Limits limits;
    limits.whiteTime = wtime;
    limits.blackTime = btime;
    limits.whiteIncrement = winc;
    limits.blackIncrement = binc;
    return limits;
}

search::Limits MoveTime(int32_t ms) {
    search::Limits limits;
    limits.fixedMoveTime = true;
    limits.moveTime = ms;
    return limits;
}

TEST(AllocateTime, UsesTheSideToMoveClockAndIncrementWithinTheClock) {
    const struct {
        bool black;
        int32_t wtime, btime, winc, binc;
        int32_t expected;
    } cases[] = {
        {false, 820, 0, 0, 0, 20},
        {false, 820, 0, 100, 0, 110},
        {false, 820, 9999, 0, 100, 20},  // only the opponent has an increment
        {true, 9999, 4100, 0, 0, 100},
        {true, 9999, 4100, 1000, 50, 145},
        {false, -820, 0, 0, 0, -20},     // divisions round towards zero
        // Needs 64 bits on the way: the increment times 90 passes 32 bits.
        {false, INT32_MAX, 0, INT32_MAX, 0, 1932735282 + 52377649},
        // The increment is credited after the move: never past the clock less 50 ms.
        {false, 50, 50, 1000, 1000, 0},
        {false, 30, 50, 1000, 1000, 0},
        {false, -500, 50, 1000, 1000, 0},
        {false, 1000, 50, 1000, 1000, 924},  // 24 + 900, within 950
        {true, 50, 200, 1000, 1000, 150},    // 4 + 900, cut to 150
        {false, 10000, 10000, 100, 100, 333},  // ordinary clocks: the formula alone
        {false, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search::AllocateTime(Clocks(c.wtime, c.btime, c.winc, c.binc), c.black), c.expected)
            << c.black << " " << c.wtime << " " << c.btime << " " << c.winc << " " << c.binc;
}

TEST(AllocateTime, AMoveTimeIsNinetyPercentOfItWhoeverMoves) {
    const struct {
        int32_t movetime, expected;
    } cases[] = {{500, 450}, {1, 0}, {0, 0}, {-300, 0}, {INT32_MAX, 1932735282}};
    for (const auto& c : cases)
        for (int side : {0, 1}) EXPECT_EQ(search::AllocateTime(MoveTime(c.movetime), side), c.expected) << c.movetime;
}

TEST(FirstIterationHardLimit, IsTheMoveTimeOrATenthOfTheClockWithinItButNeverUnderTenMs) {
    EXPECT_EQ(search::FirstIterationHardLimit(MoveTime(5), 0, 4), 10);  // never under 10 ms
    EXPECT_EQ(search::FirstIterationHardLimit(MoveTime(500), 1, 450), 500);
    const struct {
        int32_t wtime, winc, budget;
        int64_t expected;
    } cases[] = {
        {1000, 0, 24, 100},    // a tenth of the clock
        {10000, 100, 333, 1000},
        {60000, 0, 1463, 6000},
        {1000, 5000, 950, 950},  // the budget when larger, within the clock less 50
        {50, 1000, 0, 10},     // no time at all: still 10 ms for depth 1
        {0, 0, 0, 10},
        {-300, 0, 0, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search::FirstIterationHardLimit(Clocks(c.wtime, 999999, c.winc, 0), 0, c.budget), c.expected)
            << c.wtime << " " << c.winc << " " << c.budget;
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
        search::ActiveLimits = search::Limits{};
        search::ActiveLimits.depth = c.limit == Depth ? 5 : 0;
        search::ActiveLimits.nodes = c.limit == Nodes ? 1000 : 0;
        search::Control = search::SearchControl{};
        search::Control.infinite = c.limit == Infinite;
        search::Control.pondering = c.limit == Ponder;
        search::Control.firstIterationDone = c.firstDone;
        search::Control.firstIterationLimit = 5000;
        search::Control.timeBudget = c.budget;
        search::Control.startTime = start;
        EXPECT_EQ(search::WithinTimeBudget(start + c.elapsed), c.goOn)
            << c.limit << " " << c.firstDone << " " << c.budget << " " << c.elapsed;
        // Only the hard limit marks a first iteration as cut short.
        EXPECT_EQ(search::Control.firstIterationCutShort, !c.firstDone && !c.goOn) << c.limit << " " << c.elapsed;
    }
    search::ActiveLimits = search::Limits{};
    search::Control = search::SearchControl{};
}

TEST(PonderHit, TurnsOnlyARunningPonderSearchIntoATimedOneAndOnlyOnce) {
    search::Control = search::SearchControl{};
    search::Control.timeBudget = 500;
    search::PonderHit();  // no ponder search: nothing changes
    EXPECT_EQ(search::Control.timeBudget, 500);

    search::Control.pondering = true;
    search::Control.startTime = platform::ClockMs() - 2000;
    search::PonderHit();
    EXPECT_FALSE(search::Control.pondering);
    const int64_t credited = search::Control.timeBudget;
    EXPECT_GE(credited, 500 + 1000);  // half the time pondered
    EXPECT_LT(credited, 500 + 1000 + 1000);
    search::PonderHit();  // a repeated ponderhit: ignored
    EXPECT_EQ(search::Control.timeBudget, credited);
    search::Control = search::SearchControl{};
}

TEST(StopByCommand, EndsPonderingAndInfiniteAndAQuitIsNeverDowngraded) {
    using search::StopReason;
    search::Stopping = StopReason::None;
    search::Control.pondering = search::Control.infinite = true;
    search::StopByCommand(StopReason::Command);
    EXPECT_EQ(search::Stopping.load(), StopReason::Command);
    EXPECT_FALSE(search::Control.pondering || search::Control.infinite);
    search::StopByCommand(StopReason::Quit);
    search::StopByCommand(StopReason::Command);
    EXPECT_EQ(search::Stopping.load(), StopReason::Quit);
    search::StopAtLimit();
    EXPECT_EQ(search::Stopping.load(), StopReason::Quit);
    search::Stopping = StopReason::None;
}

}  // namespace
