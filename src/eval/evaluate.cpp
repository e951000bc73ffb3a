#include "eval/evaluate.h"

#include <bit>
#include <cstdlib>

#include "eval/piece_square.h"
#include "hash/caches.h"
#include "position/bitboards.h"
#include "position/state.h"
#include "position/tables.h"

template struct platform::ThreadRecords<int16_t, eval::StartupMargin, 2>;

namespace eval {

namespace {

using namespace position;

// The weights of the terms.
constexpr int DoubledPawnPenalty = 41, IsolatedPawnPenalty = 31;
constexpr int UndevelopedPenalty = 11, DevelopmentPlies = 20;  // per minor piece at home, early on
constexpr int UncastledPenalty = 50, CastlingPlies = 40;
constexpr int BishopPairBonus = 54;
constexpr int LoneKingWeight = 16;

// All terms are 16-bit. Sums and products are wrapped to 16 bits only before a
// division or a comparison: wrapping after every addition gives the same bits.
inline int16_t Wrap16(int value) { return static_cast<int16_t>(value); }

// Mobility of a man of `kind` on `square` (1..64) whose own men are `own`: sliders
// and knights count empty squares and enemy men (the enemy king too), a king only
// empty squares.
inline int Mobility(int kind, int square, uint64_t own, uint64_t occupied) {
    switch (kind) {
        case Knight: return std::popcount(KnightMask[square] & ~own);
        case Bishop: return std::popcount(BishopAttacks(square, occupied) & ~own);
        case Rook: return std::popcount(RookAttacks(square, occupied) & ~own);
        case Queen:
            return std::popcount((BishopAttacks(square, occupied) | RookAttacks(square, occupied)) & ~own);
        case King: return std::popcount(KingMask[square] & ~occupied);
        default: return 0;
    }
}

inline bool OnBoard(int slot) { return Current().pieceTable[slot].square > 0; }

// Doubled and isolated pawns of one side, weighted, from its pawns' mask (bit
// square - 1, file a in bit 0 of each rank). A pawn beyond the first on its file is
// doubled; all pawns of a file with no pawn on either side are isolated.
int PawnFaults(uint64_t pawns) {
    uint64_t folded = pawns | pawns >> 32;
    folded |= folded >> 16;
    folded |= folded >> 8;
    const uint32_t files = static_cast<uint32_t>(folded & 0xFF);  // bit f: a pawn on file f
    const uint32_t aloneFiles = files & ~(files << 1 | files >> 1);
    constexpr uint64_t EveryRank = 0x0101010101010101;
    const int doubled = std::popcount(pawns) - std::popcount(files);
    const int isolated = std::popcount(pawns & (aloneFiles * EveryRank));
    return DoubledPawnPenalty * doubled + IsolatedPawnPenalty * isolated;
}

// The pawn-structure term, White's view. Only men still pawns count, so a promoted
// pawn drops out.
int16_t PawnStructure() {
    const uint64_t pawns = Current().now.kindMask[Pawn];
    const int faults = PawnFaults(pawns & Current().now.colourMask[1]) - PawnFaults(pawns & Current().now.colourMask[0]);
    return Wrap16(Wrap16(faults) / 4);
}

int16_t CachedPawnStructure() {
    const int16_t cached = hash::ProbePawnCache();
    if (cached != hash::CacheMiss) return cached;
    const int16_t pawn = PawnStructure();
    hash::StorePawnCache(pawn);
    return pawn;
}

// Minor pieces of `side` (its role knights and bishops) still on their start squares.
// `side` is a constant where this is called, so each test is one compare.
inline int Undeveloped(int side) {
    const int knight = RoleSlot(side, FirstKnightSlot), bishop = RoleSlot(side, FirstBishopSlot);
    const int backRank = side == 0 ? 0 : 56;
    return (Current().pieceTable[knight].square == backRank + 2) + (Current().pieceTable[knight + 1].square == backRank + 7) +
           (Current().pieceTable[bishop].square == backRank + 3) + (Current().pieceTable[bishop + 1].square == backRank + 6);
}

// Is any of the side's role knights and bishops (slots 9..12 of its range) still on
// the board? Minor pieces made by promotion sit in pawn slots and do not count.
bool HasRoleMinor(int side) {
    const int first = RoleSlot(side, FirstKnightSlot);
    return OnBoard(first) || OnBoard(first + 1) || OnBoard(first + 2) || OnBoard(first + 3);
}

bool HasRoleRook(int side) {
    const int first = RoleSlot(side, FirstRookSlot);
    return OnBoard(first) || OnBoard(first + 1);
}

bool HasRoleQueen(int side) { return OnBoard(RoleSlot(side, QueenSlot)); }

struct SideSums {
    int mobility;   // every man but pawns, the king included
    int placement;  // piece-square values of every man but the king
};

// Mobility and placement of one side, read from the occupancy masks rather than slot
// by slot: the same men (a promoted pawn under its new kind), far fewer branches.
// The men of one kind: mobility (none for pawns) and placement, one pass for both.
template <int kind>
inline void AddMen(SideSums& sums, int side, uint64_t own, uint64_t occupied) {
    for (uint64_t men = Current().now.kindMask[kind] & own; men; men &= men - 1) {
        const int square = std::countr_zero(men) + 1;
        if (kind != Pawn) sums.mobility += Mobility(kind, square, own, occupied);
        sums.placement += PieceSquareTable[kind][side][square];
    }
}

inline SideSums SumSide(int side) {
    const uint64_t own = Current().now.colourMask[side];
    const uint64_t occupied = Current().now.colourMask[0] | Current().now.colourMask[1];
    SideSums sums{0, 0};
    AddMen<Pawn>(sums, side, own, occupied);
    AddMen<Knight>(sums, side, own, occupied);
    AddMen<Bishop>(sums, side, own, occupied);
    AddMen<Rook>(sums, side, own, occupied);
    AddMen<Queen>(sums, side, own, occupied);
    sums.mobility += Mobility(King, KingSquare(side), own, occupied);
    return sums;
}

// Everything after the evaluation-cache miss, kept out of line so that the usual
// hit returns without saving the registers the full evaluation needs.
[[gnu::noinline]] int16_t ComputeEvaluation() {
    const int us = SideToMove();
    const int them = us ^ 1;

    const SideSums white = SumSide(0);
    const SideSums black = SumSide(1);
    const int pawn = CachedPawnStructure();
    int whitePlacement = white.placement;
    int blackPlacement = black.placement;
    if (Current().now.whiteCount == 1) whitePlacement += BareKingTable[Current().pieceTable[WhiteKingSlot].square];
    if (Current().now.blackCount == 1) blackPlacement += BareKingTable[Current().pieceTable[BlackKingSlot].square];

    // White's view first, turned for the side to move once, rather than a choice by
    // side in every term.
    int whiteView = white.mobility - black.mobility + pawn + whitePlacement - blackPlacement;
    if (Current().ply < DevelopmentPlies) whiteView -= UndevelopedPenalty * (Undeveloped(0) - Undeveloped(1));
    if (Current().ply < CastlingPlies) {
        const int whiteUncastled = !(Current().now.flags & WhiteCastled), blackUncastled = !(Current().now.flags & BlackCastled);
        whiteView += UncastledPenalty * (blackUncastled - whiteUncastled);
    }
    const int whitePair = (Current().now.flags & WhiteBishopPair) != 0, blackPair = (Current().now.flags & BlackBishopPair) != 0;
    whiteView += BishopPairBonus * (whitePair - blackPair);
    int score = us == 0 ? whiteView : -whiteView;

    const int ourCount = us == 0 ? Current().now.whiteCount : Current().now.blackCount;
    const int theirCount = us == 0 ? Current().now.blackCount : Current().now.whiteCount;
    const int ourKing = KingSlot(us);
    const int theirKing = KingSlot(them);
    if (theirCount < 2) {
        // Drive the lone king: fewer squares for it and kings closer are better.
        const int from = Current().pieceTable[ourKing].square, to = Current().pieceTable[theirKing].square;
        score -= LoneKingWeight * (PieceMobility(theirKing) + std::abs(FileOfSquare[from] - FileOfSquare[to]) +
                                   std::abs(RankOfSquare[from] - RankOfSquare[to]));
    } else if (ourCount < 2) {
        score += LoneKingWeight * PieceMobility(ourKing);
    }

    int16_t sum = Wrap16(score);
    // King and one minor piece cannot win.
    if (ourCount == 2 && sum > 0 && HasRoleMinor(us)) sum = 0;
    // A rook against a rook, a queen against a queen, bare kings: drawn.
    if (Current().now.whiteCount == 2 && Current().now.blackCount == 2 &&
        ((HasRoleRook(0) && HasRoleRook(1)) || (HasRoleQueen(0) && HasRoleQueen(1)))) {
        sum = 0;
    }
    if (Current().now.whiteCount == 1 && Current().now.blackCount == 1) sum = 0;

    const int16_t result = Wrap16(sum / 4);
    hash::StoreEvalCache(result);
    const int16_t magnitude = Wrap16(std::abs(static_cast<int>(result)));
    if (magnitude > LazyEvalMargin()) LazyEvalMargin() = magnitude;
    return result;
}

}  // namespace

int PieceMobility(int slot) {
    const PieceRecord& man = Current().pieceTable[slot];
    if (man.square <= 0 || man.kind == Pawn) return 0;
    return Mobility(man.kind, man.square, Current().now.colourMask[SlotSide(slot)], Current().now.colourMask[0] | Current().now.colourMask[1]);
}

int16_t Evaluate() {
    if (Current().now.halfmoveClock >= 100) return 0;

    // The pawn record is often not in the processor's caches: load it while the
    // evaluation cache is probed and the mobility and placement sums are computed.
    hash::PrefetchPawnEntry(Current().pawnKey);
    const int16_t cached = hash::ProbeEvalCache();
    if (cached != hash::CacheMiss) return cached;
    return ComputeEvaluation();
}

}  // namespace eval
