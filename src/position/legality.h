// position/legality.h — what decides legality at a node, from the occupancy masks
// alone: the generators and the move counts share it.
#pragma once
#include <cstdint>
#include <cstring>

#include "position/bitboards.h"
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
    std::memcpy(p.colour, ColourMask, sizeof p.colour);
    std::memcpy(p.kind, KindMask, sizeof p.kind);
    p.enPassant = EnPassantSquare;
    p.flags = PositionFlags;
    return p;
}

// Men of `bySide` attacking `square`, given an occupancy.
inline uint64_t AttackersOf(const MaskPosition& p, int square, int bySide, uint64_t occupied) {
    const uint64_t side = p.colour[bySide];
    const uint64_t diagonal = (p.kind[Bishop] | p.kind[Queen]) & side;
    const uint64_t straight = (p.kind[Rook] | p.kind[Queen]) & side;
    uint64_t attackers = PawnAttackMask[bySide ^ 1][square] & p.kind[Pawn] & side;
    attackers |= KnightMask[square] & p.kind[Knight] & side;
    attackers |= KingMask[square] & p.kind[King] & side;
    if (diagonal & BishopMask[square]) attackers |= BishopAttacks(square, occupied) & diagonal;
    if (straight & RookMask[square]) attackers |= RookAttacks(square, occupied) & straight;
    return attackers;
}

// The men pinned to the king, the checkers, and the squares a non-king man may go
// to (none in double check, the checking line in single check). A man never
// captures the enemy king.
struct Legality {
    int us, them, king;
    uint64_t own, enemy, occupied;
    uint64_t checkers, pinned;
    uint64_t usable;  // empty or enemy, but not the enemy king
    uint64_t target;  // usable squares that also meet a check
};

inline uint64_t PinnedMen(const MaskPosition& p, int king, int us, uint64_t occupied) {
    const uint64_t enemy = p.colour[us ^ 1];
    uint64_t snipers = ((BishopMask[king] & (p.kind[Bishop] | p.kind[Queen])) |
                        (RookMask[king] & (p.kind[Rook] | p.kind[Queen]))) & enemy;
    uint64_t pinned = 0;
    while (snipers) {
        const int sniper = FirstSquare(snipers);
        snipers &= snipers - 1;
        const uint64_t between = BetweenMask[king][sniper] & occupied;
        if (between && !(between & (between - 1)) && (between & p.colour[us])) pinned |= between;
    }
    return pinned;
}

inline Legality Prepare(const MaskPosition& p) {
    Legality L;
    L.us = static_cast<int>(p.flags & BlackToMove);
    L.them = L.us ^ 1;
    L.own = p.colour[L.us];
    L.enemy = p.colour[L.them];
    L.king = FirstSquare(p.kind[King] & L.own);
    L.occupied = L.own | L.enemy;
    L.checkers = AttackersOf(p, L.king, L.them, L.occupied);
    L.pinned = PinnedMen(p, L.king, L.us, L.occupied);
    L.usable = ~L.own & ~(p.kind[King] & L.enemy);
    L.target = L.usable;
    if (L.checkers) {
        if (L.checkers & (L.checkers - 1)) L.target = 0;
        else L.target &= BetweenMask[L.king][FirstSquare(L.checkers)] | L.checkers;
    }
    return L;
}

inline bool KingMayGo(const MaskPosition& p, const Legality& L, int to) {
    return AttackersOf(p, to, L.them, L.occupied ^ SquareBit(L.king)) == 0;
}

// The pawn on `q` may take en passant onto `ep` (NoSquare: no such square), by the
// file rules of the generator.
inline bool TakesEnPassant(int us, int q, int ep) {
    if (ep == NoSquare || RankOfSquare[ep] != (us == 0 ? 6 : 3)) return false;
    if (us == 0) return (ep - 9 == q && FileOfSquare[ep] > 1) || (ep - 7 == q && FileOfSquare[ep] < 8);
    return (ep + 7 == q && FileOfSquare[ep] > 1) || (ep + 9 == q && FileOfSquare[ep] < 8);
}

// En passant lifts two pawns off the board, so it gets the full attack test.
inline bool EnPassantLegal(const MaskPosition& p, const Legality& L, int from, int ep) {
    const int taken = L.us == 0 ? ep - 8 : ep + 8;
    const uint64_t occupied = (L.occupied ^ SquareBit(from) ^ SquareBit(taken)) | SquareBit(ep);
    const uint64_t enemy = L.enemy & ~SquareBit(taken);
    const int k = L.king;
    if (PawnAttackMask[L.us][k] & p.kind[Pawn] & enemy) return false;
    if (KnightMask[k] & p.kind[Knight] & enemy) return false;
    if (KingMask[k] & p.kind[King] & enemy) return false;
    if (BishopAttacks(k, occupied) & (p.kind[Bishop] | p.kind[Queen]) & enemy) return false;
    if (RookAttacks(k, occupied) & (p.kind[Rook] | p.kind[Queen]) & enemy) return false;
    return true;
}

constexpr uint32_t AllCastlingRights =
    WhiteKingSideRight | WhiteQueenSideRight | BlackKingSideRight | BlackQueenSideRight;

// Castling rights lost by a move from or to each square: a corner takes its own
// right away, whatever man stands or lands there.
constexpr uint32_t CornerRights(int square) {
    switch (square) {
        case 1: return WhiteQueenSideRight;
        case 8: return WhiteKingSideRight;
        case 57: return BlackQueenSideRight;
        case 64: return BlackKingSideRight;
        default: return 0;
    }
}

// Castling with the right kept: the squares between king and rook are empty and
// the two the king crosses are safe. Whether the king stands in check is the
// caller's test; the rights imply king and rook on their squares.
inline int KingHome(int us) { return us ? 61 : 5; }

inline bool KingSideCastleOpen(const MaskPosition& p, const Legality& L) {
    const int e = KingHome(L.us);
    return (p.flags & (L.us ? BlackKingSideRight : WhiteKingSideRight)) &&
           !(L.occupied & (SquareBit(e + 1) | SquareBit(e + 2))) && KingMayGo(p, L, e + 1) && KingMayGo(p, L, e + 2);
}

inline bool QueenSideCastleOpen(const MaskPosition& p, const Legality& L) {
    const int e = KingHome(L.us);
    return (p.flags & (L.us ? BlackQueenSideRight : WhiteQueenSideRight)) &&
           !(L.occupied & (SquareBit(e - 1) | SquareBit(e - 2) | SquareBit(e - 3))) && KingMayGo(p, L, e - 1) &&
           KingMayGo(p, L, e - 2);
}

}  // namespace position
