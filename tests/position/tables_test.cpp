/*
 * Pins the position lookup tables to fixed values; each test calls EnsureEngineReady before it
 * reads the global tables.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine_setup.h"
#include "position/tables.h"

using namespace position;

TEST(HashKeys, DrawnFromTheTwisterWithSeedZero) {
    EnsureEngineReady();
    std::mt19937 twister(0);
    // The standard fixes this sequence, so a failure here points at the generator, not at how keys
    // are drawn.
    EXPECT_EQ(twister(), 2357136044u);
    EXPECT_EQ(PieceKeys[1][1], 0x6fe676f04395b121ULL);
    EXPECT_EQ(PieceKeys[32][64], 0x614ef0c8a513701cULL);
    EXPECT_EQ(CastleKeyBlackQueenSide, 0x6a4b9251b957ea2cULL);
}

TEST(RayTable, ListsSquaresNearestFirstAndKnightJumpsInFixedOrder) {
    EnsureEngineReady();
    // Jumps off the board drop out without reordering the rest: the fifth and sixth from 28 are
    // +17 and +10, giving 18 and 11 from 1.
    const struct { int square, direction; std::vector<int> squares; } cases[] = {
        {1, 1, {2, 3, 4, 5, 6, 7, 8}},
        {1, 3, {}},
        {28, 9, {11, 18, 34, 43, 45, 38, 22, 13}},
        {1, 9, {18, 11}},
        {64, 9, {47, 54}},
        {64, 4, {55, 46, 37, 28, 19, 10, 1}},
    };
    for (const auto& c : cases) {
        const Ray& ray = RayTable[c.square][c.direction];
        std::vector<int> got(ray.squares, ray.squares + ray.count);
        EXPECT_EQ(got, c.squares) << c.square << " dir " << c.direction;
        // Squares count from 1, so 0 can fill unused entries.
        for (int i = ray.count; i < 8; ++i) EXPECT_EQ(ray.squares[i], 0);
    }
}

TEST(DirectionTable, NamesTheRayOrKnightRelation) {
    EnsureEngineReady();
    // Direction 0 means no single ray or jump links the squares: 1 and 12 lie three files and one
    // rank apart.
    const struct { int from, to, direction; } cases[] = {
        {5, 61, 7}, {1, 64, 8}, {64, 1, 4}, {2, 19, 9}, {1, 11, 9}, {1, 12, 0}, {1, 1, 0}, {8, 1, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(DirectionTable[c.from][c.to], c.direction) << c.from << "->" << c.to;
    EXPECT_EQ(BishopDirections[0], 8);
    EXPECT_EQ(RookDirections[0], 5);
}
