#include "position/slider_attacks.h"

#include <gtest/gtest.h>

#include <random>

#include "engine_setup.h"
#include "position/state.h"
#include "position/tables.h"

using namespace position;

namespace {

// The plain walk: each ray from the square out to its first occupied square.
uint64_t WalkRays(int square, uint64_t occupied, const int (&directions)[4]) {
    uint64_t attacks = 0;
    for (int d : directions) {
        const Ray& ray = RayTable[square][d];
        for (int i = 0; i < ray.count; ++i) {
            attacks |= SquareBit(ray.squares[i]);
            if (occupied & SquareBit(ray.squares[i])) break;
        }
    }
    return attacks;
}

constexpr int Diagonals[4] = {2, 4, 6, 8};
constexpr int Straights[4] = {1, 3, 5, 7};

// Occupancies from empty to nearly full: sparse ones block far out, dense ones at once.
uint64_t RandomOccupancy(std::mt19937_64& random, int round) {
    uint64_t occupied = random();
    for (int k = round % 4; k > 0; --k) occupied &= random();
    if (round % 7 == 6) occupied |= random();
    return occupied;
}

}  // namespace

// Whatever this build looks up (PEXT or magic) and the magic tables, which every
// build can fill, against the walk: every square, many occupancies, the square's own
// bit set or not.
TEST(SliderAttacks, TableLookupsEqualARayWalk) {
    EnsureEngineReady();
    InitMagicAttacks();
    std::mt19937_64 random(7);
    int failures = 0;
    for (int square = 1; square <= 64; ++square) {
        for (int round = 0; round < 4000; ++round) {
            const uint64_t occupied = round == 0 ? 0 : round == 1 ? ~uint64_t{0} : RandomOccupancy(random, round);
            const uint64_t diagonal = WalkRays(square, occupied, Diagonals);
            const uint64_t straight = WalkRays(square, occupied, Straights);
            const bool right = BishopAttacks(square, occupied) == diagonal && RookAttacks(square, occupied) == straight &&
                               MagicBishopAttacks(square, occupied) == diagonal &&
                               MagicRookAttacks(square, occupied) == straight;
            if (!right && failures++ < 5) ADD_FAILURE() << "square " << square << " occupancy " << std::hex << occupied;
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(SliderAttacks, StopAtTheFirstBlockerAndIncludeIt) {
    EnsureEngineReady();
    InitMagicAttacks();
    // Rook on d4 (28) with men on d6 (44), b4 (26) and d1 (4); bishop on c1 (3) with a man on e3 (21).
    const uint64_t occupied = SquareBit(44) | SquareBit(26) | SquareBit(4) | SquareBit(21);
    const uint64_t rook = SquareBit(36) | SquareBit(44) | SquareBit(27) | SquareBit(26) | SquareBit(29) |
                          SquareBit(30) | SquareBit(31) | SquareBit(32) | SquareBit(20) | SquareBit(12) | SquareBit(4);
    const uint64_t bishop = SquareBit(10) | SquareBit(17) | SquareBit(12) | SquareBit(21);
    EXPECT_EQ(RookAttacks(28, occupied), rook);
    EXPECT_EQ(MagicRookAttacks(28, occupied), rook);
    EXPECT_EQ(BishopAttacks(3, occupied), bishop);
    EXPECT_EQ(MagicBishopAttacks(3, occupied), bishop);
}
