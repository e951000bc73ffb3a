// The static evaluation: its terms, short cuts, draw rules and caches, each checked
// against values worked out by hand from the weights and tables.
#include "eval/evaluate.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_setup.h"
#include "hash/caches.h"
#include "hash/trans_table.h"
#include "position/make_move.h"
#include "position/setup.h"
#include "position/state.h"
#include "test_positions.h"

namespace {

using namespace position;

// Keeps the process-wide margin as it was, whatever a test does.
class EvaluateTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureEngineReady();
        savedMargin_ = eval::LazyEvalMargin();
    }
    void TearDown() override {
        eval::LazyEvalMargin() = savedMargin_;
        ResetPosition();
    }

    // A FEN setup starts with empty caches, as the position command leaves them.
    [[nodiscard]] static bool SetFen(const std::string& fen) {
        ResetPosition();
        hash::ClearHashTables();
        return ParseFen(fen);
    }
    static void FreshStart() {
        ResetPosition();
        hash::ClearHashTables();
    }

private:
    int16_t savedMargin_ = 0;
};

TEST_F(EvaluateTest, StartPositionIsFiveForTheSideToMove) {
    // Mobility 4 - 4, castling -50 + 50, piece-square sums -194 (White) and -214
    // (Black, whose queen stands on its -20 square): a = +-20.
    FreshStart();
    EXPECT_EQ(eval::Evaluate(), 5);
    ASSERT_TRUE(SetFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"));
    EXPECT_EQ(eval::Evaluate(), -5);
}

TEST_F(EvaluateTest, PawnStructureTermIsWhitesViewAndTruncates) {
    const struct { const char* fen; int16_t pawn; } cases[] = {
        {"4k3/8/8/8/8/P7/P1P5/4K3 w - - 0 1", -33},   // (0 - 41 - 93) / 4
        {"4k3/8/8/8/8/P7/P1P5/4K3 b - - 0 1", -33},   // not turned for Black
        {"4k3/8/8/8/8/3P4/3PP3/4K3 w - - 0 1", -10},  // doubled only: -41 / 4
        {"4k3/8/8/8/8/8/7P/4K3 w - - 0 1", -7},       // lone h-pawn: -31 / 4
        {"4k3/p7/p7/8/8/8/8/4K3 w - - 0 1", 25},      // (41 + 62) / 4
        {"4k3/3p4/3p4/3p4/8/8/2P1P3/4K3 w - - 0 1", 28},  // (82 + 93 - 62) / 4
        {test_positions::StartPosition, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetFen(c.fen)) << c.fen;
        ASSERT_EQ(hash::ProbePawnCache(), hash::CacheMiss) << c.fen;
        eval::Evaluate();
        EXPECT_EQ(hash::ProbePawnCache(), c.pawn) << c.fen;
    }
}

TEST_F(EvaluateTest, HalfmoveClockOfHundredScoresZeroAndStoresNothing) {
    const struct { int clock; int16_t expected; } cases[] = {{100, 0}, {150, 0}, {99, 5}};
    for (const auto& c : cases) {
        FreshStart();
        Current().now.halfmoveClock = c.clock;
        EXPECT_EQ(eval::Evaluate(), c.expected) << c.clock;
        EXPECT_EQ(hash::ProbeEvalCache(), c.expected ? c.expected : hash::CacheMiss) << c.clock;
    }
    // The short cut comes before the cache.
    FreshStart();
    hash::StoreEvalCache(123);
    Current().now.halfmoveClock = 100;
    EXPECT_EQ(eval::Evaluate(), 0);
}

TEST_F(EvaluateTest, DevelopmentCastlingAndBishopPairTerms) {
    // After 1.Nf3, Black to move: mobility 4 - 8, piece-square sums -214 and -155,
    // development 11 * (3 - 4): a = -74. Development ends at ply 20, castling at 40.
    const struct { int ply; uint32_t set, clear; int16_t expected; } cases[] = {
        {2, 0, 0, -18},
        {19, 0, 0, -18},
        {20, 0, 0, -15},                                  // a = -63
        {2, WhiteCastled, 0, -31},                        // Black has not castled: -50
        {39, WhiteCastled, 0, -28},
        {40, WhiteCastled, 0, -15},
        {2, WhiteCastled | BlackCastled, 0, -18},
        {2, 0, BlackBishopPair, -32},                     // -54
        {2, 0, WhiteBishopPair, -5},                      // +54
        {2, 0, WhiteBishopPair | BlackBishopPair, -18},
    };
    for (const auto& c : cases) {
        FreshStart();
        MakeMove(7, 22, -1);
        const int savedPly = Current().ply;
        Current().ply = c.ply;
        Current().row = Current().ply;
        Current().now.flags = (Current().now.flags | c.set) & ~c.clear;
        EXPECT_EQ(eval::Evaluate(), c.expected) << "ply " << c.ply << " set " << c.set << " clear " << c.clear;
        Current().ply = savedPly;
        Current().row = Current().ply;
    }
}

TEST_F(EvaluateTest, DrawRules) {
    const struct { const char* fen; int16_t expected; } cases[] = {
        // Bare kings (a would be -160).
        {test_positions::BareKings, 0},
        {test_positions::BareKingsBlackToMove, 0},
        // King and bishop against king and pawn: only the bishop's side to move with
        // a sum above 0 is a draw (a = 38, -48 and 48).
        {"k7/7p/8/8/3BK3/8/8/8 w - - 0 1", 0},
        {"8/8/8/3kp2B/8/8/8/7K w - - 0 1", -12},
        {"8/8/8/3kp2B/8/8/8/7K b - - 0 1", 12},
        // Rook against rook, queen against queen in the queen slots.
        {"4k3/r7/8/8/8/8/R7/4K3 w - - 0 1", 0},
        {"1Q6/8/6q1/8/8/7k/8/K7 b - - 0 1", 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetFen(c.fen)) << c.fen;
        EXPECT_EQ(eval::Evaluate(), c.expected) << c.fen;
    }
}

TEST_F(EvaluateTest, PromotedQueenIsNoQueenSlotForTheDrawRule) {
    // Same men as the queen-slot draw above, but White's queen comes from b7: a = 32.
    ASSERT_TRUE(SetFen("8/1P6/6q1/8/8/7k/8/K7 w - - 0 1"));
    MakeMove(50, 58, Queen);
    EXPECT_EQ(eval::Evaluate(), 8);
}

TEST_F(EvaluateTest, PromotedPawnLeavesThePawnCountsAndScoresAsAQueen) {
    ASSERT_TRUE(SetFen("4k3/1P6/8/8/8/8/P7/4K3 w - - 0 1"));
    eval::Evaluate();
    EXPECT_EQ(hash::ProbePawnCache(), 0);  // a- and b-pawns support each other
    MakeMove(50, 58, Queen);
    // Pawn term -7 (lone a-pawn), queen b8: mobility 18 and table -20; Black's bare
    // king scores 9 on e8 and 16 for each of its 5 free squares: a = 18 + 80.
    EXPECT_EQ(eval::Evaluate(), 24);
    EXPECT_EQ(hash::ProbePawnCache(), -7);
}

TEST_F(EvaluateTest, BareKingTerm) {
    const struct { const char* fen; uint32_t set, clear; int16_t expected; } cases[] = {
        // Lone king in the centre, far away: -51 - 16 * (8 + 3 + 4), truncated.
        {"8/8/8/4k3/8/8/8/N6K w - - 0 1", 0, 0, -72},
        // Cornered lone king: -6 - 16 * (2 + 0 + 2) stays below 0, so no draw...
        {"k7/1N6/K7/8/8/8/8/8 w - - 0 1", 0, 0, -17},
        // ...unless castling (+50) and bishop pair (+54) lift it above 0 first.
        {"k7/1N6/K7/8/8/8/8/8 w - - 0 1", WhiteCastled, BlackBishopPair, 0},
        // The lone king to move gains 16 per free square: 6 + 16 * 2.
        {"k7/1N6/K7/8/8/8/8/8 b - - 0 1", 0, 0, 9},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetFen(c.fen)) << c.fen;
        Current().now.flags = (Current().now.flags | c.set) & ~c.clear;
        EXPECT_EQ(eval::Evaluate(), c.expected) << c.fen << " set " << c.set;
    }
}

TEST_F(EvaluateTest, CacheHitReturnsStoredValueAndLeavesMarginAlone) {
    FreshStart();
    eval::LazyEvalMargin() = 0;
    EXPECT_EQ(eval::Evaluate(), 5);
    EXPECT_EQ(eval::LazyEvalMargin(), 5);
    EXPECT_EQ(hash::ProbeEvalCache(), 5);

    eval::LazyEvalMargin() = 0;
    EXPECT_EQ(eval::Evaluate(), 5);
    EXPECT_EQ(eval::LazyEvalMargin(), 0);

    // A hit is returned as stored, even when the position would now score otherwise.
    hash::StoreEvalCache(-400);
    EXPECT_EQ(eval::Evaluate(), -400);
    EXPECT_EQ(eval::LazyEvalMargin(), 0);
}

TEST_F(EvaluateTest, MarginOnlyGrows) {
    const struct { int16_t before; int16_t after; } cases[] = {{0, 5}, {4, 5}, {5, 5}, {85, 85}};
    for (const auto& c : cases) {
        FreshStart();
        eval::LazyEvalMargin() = c.before;
        eval::Evaluate();
        EXPECT_EQ(eval::LazyEvalMargin(), c.after) << c.before;
    }
    ASSERT_TRUE(SetFen("8/8/8/4k3/8/8/8/N6K w - - 0 1"));  // -72: the magnitude counts
    eval::LazyEvalMargin() = 0;
    eval::Evaluate();
    EXPECT_EQ(eval::LazyEvalMargin(), 72);
}

TEST_F(EvaluateTest, PieceMobility) {
    const struct { const char* fen; int slot; int expected; } cases[] = {
        {"4k3/8/8/8/8/8/2p5/N3K3 w - - 0 1", 9, 2},  // b3 empty, c2 enemy
        {"4k3/8/8/8/8/8/2P5/N3K3 w - - 0 1", 9, 1},  // c2 own
        {"4k3/8/8/8/8/8/p7/K7 w - - 0 1", 16, 2},    // a king counts empty squares only
        {"4k3/8/8/8/8/8/8/R1n1K3 w - - 0 1", 13, 9}, // b1, c1 (enemy), a2..a8
        {"4k3/8/8/8/8/8/8/R1N1K3 w - - 0 1", 13, 8}, // own man on c1 is not counted
        {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", 1, 0},    // pawn
        {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", 10, 0},   // slot left empty
        {"4k3/8/8/8/4Q3/8/8/4K3 b - - 0 1", 15, 26}, // queen: e5..e8 ends on the king
        {test_positions::StartPosition, 26, 2},
        {test_positions::StartPosition, 32, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetFen(c.fen)) << c.fen;
        EXPECT_EQ(eval::PieceMobility(c.slot), c.expected) << c.fen << " slot " << c.slot;
    }
}

}  // namespace
