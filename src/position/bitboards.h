// position/bitboards.h — mask arithmetic over the occupancy kept beside the board.
#pragma once
#include <bit>
#include <cstdint>

#include "position/slider_attacks.h"
#include "position/state.h"
#include "position/tables.h"

namespace position {

// Square (1..64) of the lowest set bit.
inline int FirstSquare(uint64_t mask) { return std::countr_zero(mask) + 1; }
inline int LastSquare(uint64_t mask) { return 64 - std::countl_zero(mask); }
inline int PopCount(uint64_t mask) { return std::popcount(mask); }

// The square of the blocker nearest to the ray's origin among `blockers` (not
// empty) on a ray of Direction d (East..NorthEast).
inline int NearestOnRay(int d, uint64_t blockers) {
    return IsRising(d) ? FirstSquare(blockers) : LastSquare(blockers);
}

// Does a man of `kind` attack along Direction d? Queens along every line, bishops
// along diagonals, rooks along files and ranks.
inline bool SlidesAlong(int kind, int d) {
    return kind == Queen || (kind == Bishop && IsDiagonal(d)) || (kind == Rook && !IsDiagonal(d));
}

// Men of `bySide` attacking `square`, given an occupancy.
inline uint64_t AttackersOf(int square, int bySide, uint64_t occupied) {
    const uint64_t side = Current().now.colourMask[bySide];
    const uint64_t diagonal = (Current().now.kindMask[Bishop] | Current().now.kindMask[Queen]) & side;
    const uint64_t straight = (Current().now.kindMask[Rook] | Current().now.kindMask[Queen]) & side;
    uint64_t attackers = PawnAttackMask[bySide ^ 1][square] & Current().now.kindMask[Pawn] & side;
    attackers |= KnightMask[square] & Current().now.kindMask[Knight] & side;
    attackers |= KingMask[square] & Current().now.kindMask[King] & side;
    if (diagonal & BishopMask[square]) attackers |= BishopAttacks(square, occupied) & diagonal;
    if (straight & RookMask[square]) attackers |= RookAttacks(square, occupied) & straight;
    return attackers;
}

}  // namespace position
