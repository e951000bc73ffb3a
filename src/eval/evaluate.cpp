#include "eval/evaluate.h"

#include <bit>
#include <cstdlib>

#include "eval/piece_square.h"
#include "hash/caches.h"
#include "position/bitboards.h"
#include "position/state.h"
#include "position/tables.h"
#include "search/search_state.h"

namespace eval {

int16_t LazyEvalMargin = LazyEvalMarginAtStartup;

namespace {

using namespace position;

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

inline bool OnBoard(int slot) { return PieceTable[slot].square > 0; }

// Doubled and isolated pawns, White's view. Only slots still holding a pawn count,
// so a promoted pawn drops out.
int16_t PawnStructure() {
    int counts[2][10] = {};  // files 1..8, with an empty file on either side
    for (int slot = 1; slot <= 8; ++slot) {
        const PieceRecord& man = PieceTable[slot];
        if (man.square > 0 && man.kind == Pawn) ++counts[0][FileOfSquare[man.square]];
    }
    for (int slot = 17; slot <= 24; ++slot) {
        const PieceRecord& man = PieceTable[slot];
        if (man.square > 0 && man.kind == Pawn) ++counts[1][FileOfSquare[man.square]];
    }
    int faults[2];
    for (int side = 0; side < 2; ++side) {
        const int* count = counts[side];
        int doubled = 0, isolated = 0;
        for (int file = 1; file <= 8; ++file) {
            if (count[file] > 1) doubled += count[file] - 1;
            if (count[file] > 0 && count[file - 1] == 0 && count[file + 1] == 0) isolated += count[file];
        }
        faults[side] = 41 * doubled + 31 * isolated;
    }
    return Wrap16(Wrap16(faults[1] - faults[0]) / 4);
}

int16_t CachedPawnStructure() {
    const int16_t cached = hash::ProbePawnCache();
    if (cached != hash::CacheMiss) return cached;
    const int16_t pawn = PawnStructure();
    hash::StorePawnCache(pawn);
    return pawn;
}

// Minor pieces of `side` still on their start squares.
int Undeveloped(int side) {
    if (side == 0) {
        return (PieceTable[9].square == 2) + (PieceTable[10].square == 7) + (PieceTable[11].square == 3) +
               (PieceTable[12].square == 6);
    }
    return (PieceTable[25].square == 58) + (PieceTable[26].square == 63) + (PieceTable[27].square == 59) +
           (PieceTable[28].square == 62);
}

// Occluded fills (Kogge-Stone): every square that some man of `men` reaches along
// one direction, up to and including its first occupied square. Men of one side
// never share a square of such a ray: a man behind another stops on it (an own man,
// not counted) before the front man's ray begins. So the popcount of the fill, own
// men taken out, is the sum of the men's counts in that direction.
constexpr uint64_t NotFileA = ~0x0101010101010101ULL;
constexpr uint64_t NotFileH = ~0x8080808080808080ULL;

template <int shift, uint64_t wrap>
inline uint64_t FillUp(uint64_t men, uint64_t empty) {
    empty &= wrap;
    men |= empty & (men << shift);
    empty &= empty << shift;
    men |= empty & (men << 2 * shift);
    empty &= empty << 2 * shift;
    men |= empty & (men << 4 * shift);
    return (men << shift) & wrap;
}

template <int shift, uint64_t wrap>
inline uint64_t FillDown(uint64_t men, uint64_t empty) {
    empty &= wrap;
    men |= empty & (men >> shift);
    empty &= empty >> shift;
    men |= empty & (men >> 2 * shift);
    empty &= empty >> 2 * shift;
    men |= empty & (men >> 4 * shift);
    return (men >> shift) & wrap;
}

struct SideSums {
    int mobility;   // every man but pawns, the king included
    int placement;  // piece-square values of every man but the king
};

// Mobility and placement of one side, read from the occupancy masks rather than slot
// by slot: the same men (a promoted pawn under its new kind), far fewer branches.
inline SideSums SumSide(int side) {
    const uint64_t own = ColourMask[side];
    const uint64_t notOwn = ~own;
    const uint64_t empty = ~(ColourMask[0] | ColourMask[1]);
    const uint64_t queens = KindMask[Queen] & own;
    const uint64_t diagonal = (KindMask[Bishop] & own) | queens;
    const uint64_t straight = (KindMask[Rook] & own) | queens;

    SideSums sums{0, 0};
    sums.mobility = std::popcount(FillUp<1, NotFileA>(straight, empty) & notOwn) +
                    std::popcount(FillUp<8, ~0ULL>(straight, empty) & notOwn) +
                    std::popcount(FillDown<1, NotFileH>(straight, empty) & notOwn) +
                    std::popcount(FillDown<8, ~0ULL>(straight, empty) & notOwn) +
                    std::popcount(FillUp<9, NotFileA>(diagonal, empty) & notOwn) +
                    std::popcount(FillUp<7, NotFileH>(diagonal, empty) & notOwn) +
                    std::popcount(FillDown<7, NotFileA>(diagonal, empty) & notOwn) +
                    std::popcount(FillDown<9, NotFileH>(diagonal, empty) & notOwn);
    for (uint64_t men = KindMask[Knight] & own; men; men &= men - 1) {
        sums.mobility += std::popcount(KnightMask[std::countr_zero(men) + 1] & notOwn);
    }
    sums.mobility += std::popcount(KingMask[KingSquare(side)] & empty);

    constexpr int placedKinds[] = {Pawn, Knight, Bishop, Rook, Queen};
    for (int kind : placedKinds) {
        for (uint64_t men = KindMask[kind] & own; men; men &= men - 1) {
            sums.placement += PieceSquareTable[kind][side][std::countr_zero(men) + 1];
        }
    }
    return sums;
}

}  // namespace

int PieceMobility(int slot) {
    const PieceRecord& man = PieceTable[slot];
    if (man.square <= 0 || man.kind == Pawn) return 0;
    return Mobility(man.kind, man.square, ColourMask[SlotSide(slot)], ColourMask[0] | ColourMask[1]);
}

int16_t Evaluate() {
    if (HalfmoveClock >= 100 || search::AbortFlag) return 0;

    const int16_t cached = hash::ProbeEvalCache();
    if (cached != hash::CacheMiss) return cached;

    const int us = SideToMove();
    const int them = us ^ 1;

    int dev = 0;
    if (Ply < 20) dev = 11 * (Undeveloped(them) - Undeveloped(us));

    const int pawn = CachedPawnStructure();

    const SideSums white = SumSide(0);
    const SideSums black = SumSide(1);
    int pw = white.placement;
    int pb = black.placement;
    if (WhitePieceCount == 1) pw += BareKingTable[PieceTable[WhiteKingSlot].square];
    if (BlackPieceCount == 1) pb += BareKingTable[PieceTable[BlackKingSlot].square];

    int a = us == 0 ? white.mobility - black.mobility + pawn + pw - pb + dev
                    : black.mobility - white.mobility - pawn + pb - pw + dev;

    if (Ply < 40) {
        const uint32_t castled[2] = {WhiteCastled, BlackCastled};
        if (!(PositionFlags & castled[us])) a -= 50;
        if (!(PositionFlags & castled[them])) a += 50;
    }

    const uint32_t pair[2] = {WhiteBishopPair, BlackBishopPair};
    const bool ourPair = PositionFlags & pair[us];
    const bool theirPair = PositionFlags & pair[them];
    if (ourPair && !theirPair) a += 54;
    if (theirPair && !ourPair) a -= 54;

    const int ourCount = us == 0 ? WhitePieceCount : BlackPieceCount;
    const int theirCount = us == 0 ? BlackPieceCount : WhitePieceCount;
    const int ourKing = KingSlot(us);
    const int theirKing = KingSlot(us ^ 1);
    if (theirCount < 2) {
        // Drive the lone king: fewer squares for it and kings closer are better.
        const int from = PieceTable[ourKing].square, to = PieceTable[theirKing].square;
        a -= 16 * (PieceMobility(theirKing) + std::abs(FileOfSquare[from] - FileOfSquare[to]) +
                   std::abs(RankOfSquare[from] - RankOfSquare[to]));
    } else if (ourCount < 2) {
        a += 16 * PieceMobility(ourKing);
    }

    int16_t sum = Wrap16(a);
    if (ourCount == 2 && sum > 0) {
        const int minor = us == 0 ? 9 : 25;
        if (OnBoard(minor) || OnBoard(minor + 1) || OnBoard(minor + 2) || OnBoard(minor + 3)) sum = 0;
    }
    if (WhitePieceCount == 2 && BlackPieceCount == 2 &&
        (((OnBoard(13) || OnBoard(14)) && (OnBoard(29) || OnBoard(30))) || (OnBoard(15) && OnBoard(31)))) {
        sum = 0;
    }
    if (WhitePieceCount == 1 && BlackPieceCount == 1) sum = 0;

    const int16_t result = Wrap16(sum / 4);
    hash::StoreEvalCache(result);
    const int16_t magnitude = Wrap16(std::abs(static_cast<int>(result)));
    if (magnitude > LazyEvalMargin) LazyEvalMargin = magnitude;
    return result;
}

}  // namespace eval
