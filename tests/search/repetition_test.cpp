#include "search/repetition.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "position/position_fixture.h"
#include "position/setup.h"
#include "position/state.h"

namespace {

bool RepetitionAfter(const std::string& moves) {
    EXPECT_TRUE(testing_support::SetUpFen(position::StartFen));
    std::istringstream list(moves);
    for (std::string move; list >> move;) EXPECT_TRUE(testing_support::Play(move)) << move;
    const bool repeated = search::IsRepetition();
    position::ResetPosition();
    return repeated;
}

TEST(IsRepetition, ReportsOneRepeatOnlyWhenTheWindowStaysInsideTheRecord) {
    const struct { const char* moves; bool repeated; } cases[] = {
        {"", false},      // ply 1
        {"g1f3", false},  // ply 2
        // Knights out and back after a pawn move of each side: ply 7 repeats ply 3.
        {"e2e4 e7e5 g1f3 g8f6 f3g1 f6g8", true},
        {"e2e4 e7e5 g1f3 g8f6 f3g1", false},
        // The only pawn move is the first of the record: the window would start
        // before ply 1, so nothing is compared.
        {"e2e4 g8f6 g1f3 f6g8 f3g1", false},
        // The start position comes back, but the clock reaches past the record's start.
        {"g1f3 g8f6 f3g1 f6g8", false},
    };
    for (const auto& c : cases) EXPECT_EQ(RepetitionAfter(c.moves), c.repeated) << c.moves;
}

TEST(IsRepetition, ComparesFromTwoPliesBeforeTheClockUpToThreePliesBack) {
    using namespace position;
    // Ply 10 with a clock of 3: entries 5..7 are compared.
    const struct { int matchAt; bool repeated; } cases[] = {
        {4, false}, {5, true}, {6, true}, {7, true}, {8, false}, {9, false},
    };
    for (const auto& c : cases) {
        ResetPosition();
        Current().ply = 10;
        Current().row = Current().ply;
        Current().now.halfmoveClock = 3;
        Current().positionKey = 0xABCDEF;
        for (int i = 1; i <= 10; ++i) KeyHistory[i] = 1000 + i;
        KeyHistory[10] = Current().positionKey;
        KeyHistory[c.matchAt] = Current().positionKey;
        EXPECT_EQ(search::IsRepetition(), c.repeated) << c.matchAt;
    }
    Current().ply = 10;
    Current().row = Current().ply;
    Current().now.halfmoveClock = 8;  // Ply - 2: the window would begin at ply 0
    KeyHistory[1] = KeyHistory[5] = Current().positionKey;
    EXPECT_FALSE(search::IsRepetition());
    Current().now.halfmoveClock = 7;
    EXPECT_TRUE(search::IsRepetition());
    ResetPosition();
}

}  // namespace
