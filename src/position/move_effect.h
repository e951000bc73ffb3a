// position/move_effect.h — what a move does to the occupancy masks and the castling
// rights, shared by the make and the counts that replay moves on masks alone.
#pragma once
#include <cstdint>

#include "position/castling.h"
#include "position/geometry.h"
#include "position/state.h"

namespace position {

// The castling rights a move from `origin` to `destination` takes away.
inline uint32_t RightsLost(int origin, int destination) {
    return RightsLostOn[origin] | RightsLostOn[destination];
}

// A man of `side` and `kind` crosses the squares of `path` on the masks: from its
// origin to its destination (both bits), or off or onto one square (one bit).
inline void ToggleMan(uint64_t (&colour)[2], uint64_t (&kinds)[7], int side, int kind, uint64_t path) {
    colour[side] ^= path;
    kinds[kind] ^= path;
}

// The man on `square` changes kind (a promotion), its colour unchanged.
inline void ChangeKind(uint64_t (&kinds)[7], int from, int to, uint64_t square) {
    kinds[from] ^= square;
    kinds[to] ^= square;
}

// Castling `c` on the masks: king and rook each toggle origin and destination,
// which cancel where a man already stands on its destination; where one's origin is
// the other's destination the colour toggles cancel too.
inline void CastleOnMasks(uint64_t (&colour)[2], uint64_t (&kinds)[7], int side, const CastlingSquares& c) {
    ToggleMan(colour, kinds, side, King, SquareBit(c.kingFrom) ^ SquareBit(c.kingTo));
    ToggleMan(colour, kinds, side, Rook, SquareBit(c.rookFrom) ^ SquareBit(c.rookTo));
}

}  // namespace position
