// position/legality.h — what decides legality at a node, from the occupancy masks
// alone: the generators and the move counts share it.
#pragma once
#include <cstdint>
#include <cstring>

#include "position/bitboards.h"
#include "position/move_effect.h"
#include "position/state.h"
#include "position/tables.h"

namespace position {

// The position as masks: enough to list or count its legal moves. Only the side to
// move and the castling rights are read from the flags.
struct MaskPosition {
    uint64_t colour[2];
    uint64_t kind[7];  // [0] unused
    int32_t enPassant;
    uint32_t flags;
};

inline MaskPosition CurrentMasks() {
    MaskPosition p;
    std::memcpy(p.colour, Current().now.colourMask, sizeof p.colour);
    std::memcpy(p.kind, Current().now.kindMask, sizeof p.kind);
    p.enPassant = Current().now.enPassant;
    p.flags = Current().now.flags;
    return p;
}

// The men pinned to the king, the checkers, and the squares a non-king man may go
// to (none in double check, the checking line in single check). A man never
// captures the enemy king.
struct Legality {
    int us, them, king;
    // own and enemy are not neighbours on purpose: GCC 12 at -O3 with link-time
    // optimisation or profile instrumentation merges their two stores into one
    // copy of Current().now.colourMask and loses the swap for Black.
    uint64_t own, occupied, enemy;
    uint64_t checkers, pinned;
    uint64_t usable;  // empty or enemy, but not the enemy king
    uint64_t target;  // usable squares that also meet a check
    // The enemy's men by the way they attack, and the squares its pawns, knights and
    // king attack, for the king's safety tests.
    uint64_t enemyPawns, enemyKnights, enemyKing, enemyDiagonal, enemyStraight;
    uint64_t stepAttacks;
};

inline uint64_t PinnedMen(const Legality& L) {
    uint64_t snipers = ((BishopMask[L.king] & L.enemyDiagonal) | (RookMask[L.king] & L.enemyStraight));
    uint64_t pinned = 0;
    while (snipers) {
        const int sniper = FirstSquare(snipers);
        snipers &= snipers - 1;
        const uint64_t between = BetweenMask[L.king][sniper] & L.occupied;
        if (between && !(between & (between - 1)) && (between & L.own)) pinned |= between;
    }
    return pinned;
}

// The squares the enemy's pawns, knights and king attack.
template <int us>
inline void FindStepAttacks(Legality& L) {
    L.stepAttacks = PawnAttacks<us ^ 1>(L.enemyPawns);
    for (uint64_t b = L.enemyKnights; b; b &= b - 1) L.stepAttacks |= KnightMask[FirstSquare(b)];
    if (L.enemyKing) L.stepAttacks |= KingMask[FirstSquare(L.enemyKing)];
}

// The two sides' men for side `us` to move in `p`: what finding the men with a
// capture needs.
template <int us>
inline void PrepareSides(const MaskPosition& p, Legality& L) {
    L.us = us;
    L.them = us ^ 1;
    L.own = p.colour[L.us];
    L.enemy = p.colour[L.them];
    L.king = FirstSquare(p.kind[King] & L.own);
    L.occupied = L.own | L.enemy;
    L.enemyPawns = p.kind[Pawn] & L.enemy;
    L.enemyKnights = p.kind[Knight] & L.enemy;
    L.enemyKing = p.kind[King] & L.enemy;
    L.enemyDiagonal = (p.kind[Bishop] | p.kind[Queen]) & L.enemy;
    L.enemyStraight = (p.kind[Rook] | p.kind[Queen]) & L.enemy;
}

// Then the checkers, the pins and the squares a man may go to. Without `steps` the
// king's safety tests wait for FindStepAttacks.
template <int us, bool steps>
inline void PrepareChecks(Legality& L) {
    const int k = L.king;
    // A slider that shares no line with the king on an empty board cannot check it.
    L.checkers = (PawnAttackMask[L.us][k] & L.enemyPawns) | (KnightMask[k] & L.enemyKnights) |
                 (KingMask[k] & L.enemyKing);
    if (BishopMask[k] & L.enemyDiagonal) L.checkers |= BishopAttacks(k, L.occupied) & L.enemyDiagonal;
    if (RookMask[k] & L.enemyStraight) L.checkers |= RookAttacks(k, L.occupied) & L.enemyStraight;
    L.pinned = PinnedMen(L);
    if (steps) FindStepAttacks<us>(L);
    L.usable = ~L.own & ~L.enemyKing;
    L.target = L.usable;
    if (L.checkers) {
        if (L.checkers & (L.checkers - 1)) L.target = 0;
        else L.target &= BetweenMask[L.king][FirstSquare(L.checkers)] | L.checkers;
    }
}

// For side `us` to move in `p`. Without `steps` the king's safety tests wait for
// FindStepAttacks.
template <int us, bool steps = true>
inline Legality Prepare(const MaskPosition& p) {
    Legality L;
    PrepareSides<us>(p, L);
    PrepareChecks<us, steps>(L);
    return L;
}

// The king may stand on `to`: no enemy man attacks it once the king has left its square.
inline bool KingMayGo(const Legality& L, int to) {
    if (L.stepAttacks & SquareBit(to)) return false;
    const uint64_t occupied = L.occupied ^ SquareBit(L.king);
    // Only sliders on a line through `to` can reach it: most squares skip a lookup.
    const uint64_t diagonal = L.enemyDiagonal & BishopMask[to];
    const uint64_t straight = L.enemyStraight & RookMask[to];
    if (diagonal && (BishopAttacks(to, occupied) & diagonal)) return false;
    return !straight || !(RookAttacks(to, occupied) & straight);
}

// The pawn on `q` may take en passant onto `ep` (NoSquare: no such square): `ep` is
// on the rank an enemy double step crosses, and the pawn attacks it.
inline bool TakesEnPassant(int us, int q, int ep) {
    if (ep == NoSquare || RankOfSquare[ep] != (us == 0 ? 6 : 3)) return false;
    return (PawnAttackMask[us][q] & SquareBit(ep)) != 0;
}

// En passant lifts two pawns off the board, so it gets the full attack test.
inline bool EnPassantLegal(const Legality& L, int from, int ep) {
    const int taken = EnPassantVictim(L.us, ep);
    const uint64_t occupied = (L.occupied ^ SquareBit(from) ^ SquareBit(taken)) | SquareBit(ep);
    const int k = L.king;
    if (PawnAttackMask[L.us][k] & L.enemyPawns & ~SquareBit(taken)) return false;
    if (KnightMask[k] & L.enemyKnights) return false;
    if (KingMask[k] & L.enemyKing) return false;
    if (BishopAttacks(k, occupied) & L.enemyDiagonal) return false;
    if (RookAttacks(k, occupied) & L.enemyStraight) return false;
    return true;
}

// The castling squares of side `us` on `wing`: the position's own in Chess960, else
// the standard ones, as constants the tests below fold in.
template <int us, bool chess960>
inline const CastlingSquares& RulesOf(Wing wing) {
    if constexpr (chess960) return CastlingRules[us][wing];
    else return StandardCastling[us][wing];
}

// Castling with the right kept: the squares king and rook cross are empty but for
// the two, and the squares the king goes over are safe. Whether the king stands in
// check is the caller's test; the rights imply king and rook on their squares.

// The right is kept and the squares king and rook cross are empty.
inline bool CastleFree(const MaskPosition& p, const Legality& L, const CastlingSquares& c) {
    return (p.flags & c.right) && !(L.occupied & c.empty);
}

// The squares the king goes over are safe, judged with both king and rook off the
// board: a rook that shields one of them from a slider on the back rank leaves it
// (in Chess960 it may stand between the king's destination and such a slider).
inline bool CastlePathSafe(const Legality& L, const CastlingSquares& c) {
    if (L.stepAttacks & c.kingPath) return false;
    const uint64_t occupied = L.occupied ^ SquareBit(L.king) ^ SquareBit(c.rookFrom);
    for (uint64_t b = c.kingPath; b; b &= b - 1) {
        const int to = FirstSquare(b);
        const uint64_t diagonal = L.enemyDiagonal & BishopMask[to];
        const uint64_t straight = L.enemyStraight & RookMask[to];
        if (diagonal && (BishopAttacks(to, occupied) & diagonal)) return false;
        if (straight && (RookAttacks(to, occupied) & straight)) return false;
    }
    return true;
}

inline bool CastleOpen(const MaskPosition& p, const Legality& L, const CastlingSquares& c) {
    return CastleFree(p, L, c) && CastlePathSafe(L, c);
}

}  // namespace position
