// position/move_effect.h — what a move does to the occupancy masks and the castling
// rights, shared by the make and the counts that replay moves on masks alone.
#pragma once
#include <cstdint>

#include "position/geometry.h"
#include "position/state.h"

namespace position {

// The castling rights a move from or to each square takes away: a corner its own,
// whatever man stands or lands there; a king's home square both of its side (rights
// imply the king there, so a man from or to e1/e8 that is not the king never meets
// rights to lose).
constexpr struct RightsLostTable {
    uint8_t rights[65] = {};
    constexpr RightsLostTable() {
        rights[A1] = WhiteQueenSideRight;
        rights[H1] = WhiteKingSideRight;
        rights[A8] = BlackQueenSideRight;
        rights[H8] = BlackKingSideRight;
        rights[E1] = WhiteKingSideRight | WhiteQueenSideRight;
        rights[E8] = BlackKingSideRight | BlackQueenSideRight;
    }
} RightsLostOn;
inline uint32_t RightsLost(int origin, int destination) {
    return RightsLostOn.rights[origin] | RightsLostOn.rights[destination];
}

// The squares of a castling of side `us`: the king's step of two files from its
// home square, and the rook's from its corner to the square the king crosses.
struct Castling {
    int kingFrom, kingTo, rookFrom, rookTo;
};
constexpr Castling KingSideCastling(int us) {
    return {BackRankSquare(us, E1), BackRankSquare(us, G1), BackRankSquare(us, H1), BackRankSquare(us, F1)};
}
constexpr Castling QueenSideCastling(int us) {
    return {BackRankSquare(us, E1), BackRankSquare(us, C1), BackRankSquare(us, A1), BackRankSquare(us, D1)};
}
// The castling whose king's move is `origin` -> `destination`.
constexpr Castling CastlingOf(int us, int origin, int destination) {
    return destination > origin ? KingSideCastling(us) : QueenSideCastling(us);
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

// The rook's half of castling `c`.
inline void CastleRookOnMasks(uint64_t (&colour)[2], uint64_t (&kinds)[7], int side, const Castling& c) {
    ToggleMan(colour, kinds, side, Rook, SquareBit(c.rookFrom) | SquareBit(c.rookTo));
}

}  // namespace position
