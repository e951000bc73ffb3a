// position/bitboards.h — mask arithmetic over the occupancy kept beside the board.
#pragma once
#include <bit>
#include <cstdint>

#include "position/state.h"
#include "position/tables.h"

namespace position {

// Square (1..64) of the lowest set bit.
inline int FirstSquare(uint64_t mask) { return std::countr_zero(mask) + 1; }
inline int LastSquare(uint64_t mask) { return 64 - std::countl_zero(mask); }
inline int PopCount(uint64_t mask) { return std::popcount(mask); }

// The square of the blocker nearest to the ray's origin among `blockers` (not
// empty) on a ray of direction d (1..8): directions 1, 6, 7, 8 raise the square
// number, the others lower it.
inline int NearestOnRay(int d, uint64_t blockers) {
    const bool rising = d == 1 || d == 6 || d == 7 || d == 8;
    return rising ? FirstSquare(blockers) : LastSquare(blockers);
}

// Does a man of `kind` attack along direction d (1..8)? Queens along every line,
// bishops along diagonals (even directions), rooks along files and ranks (odd).
inline bool SlidesAlong(int kind, int d) {
    return kind == Queen || (kind == Bishop && (d & 1) == 0) || (kind == Rook && (d & 1) == 1);
}

// Squares attacked along direction d (1..8) up to and including the first blocker.
// Directions 1, 6, 7, 8 raise the square number, so their nearest blocker is the
// lowest bit; the others lower it. A sentinel on the far corner stands in for "no
// blocker": the ray beyond square 64 (rising) or square 1 (falling) is empty.
template <int d>
inline uint64_t RayAttack(int square, uint64_t occupied) {
    const uint64_t ray = RayMask[square][d];
    constexpr bool rising = d == 1 || d == 6 || d == 7 || d == 8;
    const uint64_t blockers = ray & occupied;
    const int blocker = rising ? FirstSquare(blockers | (uint64_t{1} << 63)) : LastSquare(blockers | 1);
    return ray & ~RayMask[blocker][d];
}

inline uint64_t BishopAttacks(int square, uint64_t occupied) {
    return RayAttack<2>(square, occupied) | RayAttack<4>(square, occupied) |
           RayAttack<6>(square, occupied) | RayAttack<8>(square, occupied);
}

inline uint64_t RookAttacks(int square, uint64_t occupied) {
    return RayAttack<1>(square, occupied) | RayAttack<3>(square, occupied) |
           RayAttack<5>(square, occupied) | RayAttack<7>(square, occupied);
}

// Men of `bySide` attacking `square`, given an occupancy.
inline uint64_t AttackersOf(int square, int bySide, uint64_t occupied) {
    const uint64_t side = ColourMask[bySide];
    const uint64_t diagonal = (KindMask[Bishop] | KindMask[Queen]) & side;
    const uint64_t straight = (KindMask[Rook] | KindMask[Queen]) & side;
    uint64_t attackers = PawnAttackMask[bySide ^ 1][square] & KindMask[Pawn] & side;
    attackers |= KnightMask[square] & KindMask[Knight] & side;
    attackers |= KingMask[square] & KindMask[King] & side;
    if (diagonal & BishopMask[square]) attackers |= BishopAttacks(square, occupied) & diagonal;
    if (straight & RookMask[square]) attackers |= RookAttacks(square, occupied) & straight;
    return attackers;
}

}  // namespace position
