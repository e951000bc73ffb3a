#include <gtest/gtest.h>

#include "engine_setup.h"
#include "position/castling.h"
#include "position/geometry.h"
#include "position/move_effect.h"
#include "position/tables.h"

using namespace position;

namespace {

int FileOf(int square) { return (square - 1) % 8; }
int RankOf(int square) { return (square - 1) / 8; }

}  // namespace

// The named helpers agree with the tables built from (file, rank) steps, for every
// pair of squares on a line.
TEST(Directions, AgreeWithTheRaysBuiltFromFileAndRankSteps) {
    EnsureEngineReady();
    int lines = 0;
    for (int a = A1; a <= H8; ++a) {
        for (int b = A1; b <= H8; ++b) {
            const int d = DirectionTable[a][b];
            if (!IsLine(d)) continue;
            ++lines;
            ASSERT_EQ(DirectionTable[b][a], Opposite(d)) << a << "->" << b;
            ASSERT_EQ((b - a) % DirectionStep[d], 0) << a << "->" << b;
            ASSERT_GT((b - a) / DirectionStep[d], 0) << a << "->" << b;
            ASSERT_EQ(IsRising(d), b > a) << a << "->" << b;
            ASSERT_EQ(IsDiagonal(d), FileOf(a) != FileOf(b) && RankOf(a) != RankOf(b)) << a << "->" << b;
            ASSERT_EQ(RayTable[a][d].squares[0], a + DirectionStep[d]) << a << "->" << b;
        }
    }
    EXPECT_EQ(lines, 64 * 14 + 560);  // every square sees 14 along its file and rank; 560 diagonal pairs
}

// The order of the lines decides the order of the moves: each name keeps its number.
TEST(Directions, KeepTheirNumbersAndTheSlidersTheirOrder) {
    const int numbers[] = {East, SouthEast, South, SouthWest, West, NorthWest, North, NorthEast, KnightJump};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(numbers[i], i + 1);
    const int bishop[] = {8, 2, 4, 6}, rook[] = {5, 1, 7, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(BishopDirections[i], bishop[i]);
        EXPECT_EQ(RookDirections[i], rook[i]);
    }
}

// Whole-set pawn steps give, square by square, what the per-square tables hold; a
// capture never wraps from the a-file to the h-file.
TEST(PawnSteps, MatchThePerSquareAttackTablesOnEverySquare) {
    EnsureEngineReady();
    for (int sq = A1; sq <= H8; ++sq) {
        const uint64_t bit = SquareBit(sq);
        EXPECT_EQ(PawnAttacks<0>(bit), PawnAttackMask[0][sq]) << sq;
        EXPECT_EQ(PawnAttacks<1>(bit), PawnAttackMask[1][sq]) << sq;
        EXPECT_EQ(PawnAttackersOf<0>(bit), PawnAttackMask[1][sq]) << sq;
        EXPECT_EQ(PawnAttackersOf<1>(bit), PawnAttackMask[0][sq]) << sq;
        EXPECT_EQ(Forward<0>(bit), sq <= H7 ? SquareBit(sq + ForwardStep<0>) : 0) << sq;
        EXPECT_EQ(Forward<1>(bit), sq >= A2 ? SquareBit(sq + ForwardStep<1>) : 0) << sq;
        if (FileOf(sq) > 0 && sq <= H7) {
            EXPECT_EQ(TowardA<0>(bit), SquareBit(sq + TowardAStep<0>)) << sq;
        }
        if (FileOf(sq) < 7 && sq >= A2) {
            EXPECT_EQ(TowardH<1>(bit), SquareBit(sq + TowardHStep<1>)) << sq;
        }
    }
    EXPECT_EQ(TowardA<0>(FileA), 0u);
    EXPECT_EQ(TowardH<1>(FileH), 0u);
    EXPECT_EQ(Forward<0>(SeventhRank<0>), LastRank<0>);
    // A pawn's first step from its home rank (the rank before the enemy's last).
    EXPECT_EQ(Forward<0>(SeventhRank<1>), DoubleStepRank<0>);
    EXPECT_EQ(Forward<1>(SeventhRank<0>), DoubleStepRank<1>);
}

TEST(SquareNames, CastlingAndEnPassantSquaresOfBothSides) {
    EnsureEngineReady();
    SetStandardCastling();
    const struct { int side; Wing wing; int kingFrom, kingTo, rookFrom, rookTo; uint64_t empty, path; } castlings[] = {
        {0, KingSide, E1, G1, H1, F1, SquareBit(F1) | SquareBit(G1), SquareBit(F1) | SquareBit(G1)},
        {0, QueenSide, E1, C1, A1, D1, SquareBit(B1) | SquareBit(C1) | SquareBit(D1), SquareBit(C1) | SquareBit(D1)},
        {1, KingSide, E8, G8, H8, F8, SquareBit(F8) | SquareBit(G8), SquareBit(F8) | SquareBit(G8)},
        {1, QueenSide, E8, C8, A8, D8, SquareBit(B8) | SquareBit(C8) | SquareBit(D8), SquareBit(C8) | SquareBit(D8)},
    };
    for (const auto& c : castlings) {
        const CastlingSquares& got = CastlingRules[c.side][c.wing];
        EXPECT_EQ(got.kingFrom, c.kingFrom);
        EXPECT_EQ(got.kingTo, c.kingTo);
        EXPECT_EQ(got.rookFrom, c.rookFrom);
        EXPECT_EQ(got.rookTo, c.rookTo);
        // Standard castling is written as the king's step of two files.
        EXPECT_EQ(got.moveTo, c.kingTo);
        EXPECT_EQ(got.empty, c.empty);
        EXPECT_EQ(got.kingPath, c.path);
        EXPECT_EQ(got.right, CastlingRight(c.side, c.wing));
    }
    EXPECT_EQ(EnPassantVictim(0, D6), D5);
    EXPECT_EQ(EnPassantVictim(1, E3), E4);
    EXPECT_EQ(BackRankSquare(1, B1), B8);
}

TEST(RightsLost, ACornerItsOwnRightAndAKingsHomeBothOfItsSide) {
    const struct { int from, to; uint32_t lost; } cases[] = {
        {A1, A5, WhiteQueenSideRight},
        {H1, H2, WhiteKingSideRight},
        {B7, A8, BlackQueenSideRight},  // a capture on the corner
        {G7, H8, BlackKingSideRight},
        {E1, G1, WhiteKingSideRight | WhiteQueenSideRight},
        {E8, D8, BlackKingSideRight | BlackQueenSideRight},
        {E8, H1, BlackKingSideRight | BlackQueenSideRight | WhiteKingSideRight},
        {E2, E4, 0},
        {D1, H5, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RightsLost(c.from, c.to), c.lost) << c.from << "->" << c.to;
}
