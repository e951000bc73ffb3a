#include "search/ordering.h"

#include <cstdint>

#include "eval/piece_square.h"
#include "position/attacks.h"
#include "position/bitboards.h"
#include "position/moves.h"
#include "position/tables.h"
#include "search/search_state.h"

namespace search {

using position::Board;
using position::Move;
using position::MoveLists;
using position::PieceTable;
using position::Ply;

namespace {

constexpr int16_t HashMoveScore = 8192;
constexpr int16_t FirstKillerScore = 1024;
constexpr int16_t SecondKillerScore = 512;
constexpr int32_t HistoryCap = 512;
constexpr int16_t CheckBonus = 75;

inline bool IsHashMove(const Move& m) {
    const hash::HashMoveBytes& h = HashMove;
    return m.slot == h.slot && m.to == h.to && m.promo == h.promo;
}

// Table value of the square left minus that of the square reached.
inline int TableTerm(int kind, int colour, int from, int to) {
    const int32_t* row = eval::PieceSquareTable[kind][colour];
    return row[from] - row[to];
}

// Every byte differs: a move that shares only its slot, or only its destination,
// or only its promotion kind with the killer does not count as different.
inline bool DiffersInEveryByte(const Move& m, const Move& killer) {
    return m.slot != killer.slot && m.to != killer.to && m.promo != killer.promo;
}

// (captured kind, moving kind) pairs that merely trade like for like.
inline bool IsEvenTrade(int captured, int moving) {
    using namespace position;
    switch (captured) {
        case Queen: return moving == Queen;
        case Rook: return moving == Rook;
        case Bishop: return moving == Knight || moving == Bishop;
        case Knight: return moving == Bishop;
        case Pawn: return moving == Pawn;
        default: return false;
    }
}

inline void ShiftIntoKillers(const Move& m) {
    Move* killers = KillerMoves[Ply];
    killers[1] = killers[0];
    killers[0] = m;
}

// The man on the first occupied square from `king` in direction d (1..8), 0 if none.
inline int FirstManOnRay(int king, int d) {
    const uint64_t blockers = position::RayMask[king][d] & position::Occupied();
    if (!blockers) return 0;
    return Board[position::NearestOnRay(d, blockers)];
}

// A man of `enemy` that attacks along direction d.
inline bool SliderChecks(int slot, int enemy, int d) {
    return slot != 0 && position::SlotSide(slot) == enemy && position::SlidesAlong(PieceTable[slot].kind, d);
}

}  // namespace

int16_t ScoreMove(int i) {
    const Move& m = MoveLists[Ply].moves[i];
    if (IsHashMove(m)) return HashMoveScore;
    if (position::SameMove(m, KillerMoves[Ply][0])) return FirstKillerScore;
    if (position::SameMove(m, KillerMoves[Ply][1])) return SecondKillerScore;

    const int colour = position::SideToMove();
    const int kind = PieceTable[m.slot].kind;
    const int from = PieceTable[m.slot].square;
    const int victim = PieceTable[Board[m.to]].value;
    const int16_t base = static_cast<int16_t>(victim + TableTerm(kind, colour, from, m.to));

    int16_t score = base;
    if (DepthMark >= 2) {
        int32_t h = HistoryTable[Ply][kind][m.to];
        if (h > HistoryCap) h = HistoryCap;
        score = static_cast<int16_t>((h + base) / 8);
    }
    if (m.promo != position::NoPromotion) score = static_cast<int16_t>(score + 100 * m.promo);
    // Outside check this only looks along the line from the enemy king through the
    // square left, so in practice it rewards discovered checks.
    if (position::LeavesKingAttacked(colour ^ 1, m.slot, from, m.to))
        score = static_cast<int16_t>(score + CheckBonus);
    return score;
}

int16_t ScoreCapture(int i) {
    const Move& m = MoveLists[Ply].moves[i];
    if (position::SameMove(m, KillerMoves[Ply][0])) return FirstKillerScore;
    if (position::SameMove(m, KillerMoves[Ply][1])) return SecondKillerScore;

    const int colour = position::SideToMove();
    const position::PieceRecord& mover = PieceTable[m.slot];
    const int victim = PieceTable[Board[m.to]].value;
    return static_cast<int16_t>((victim - mover.value) / 64 + victim +
                                TableTerm(mover.kind, colour, mover.square, m.to));
}

void SortMoves(int lo, int hi) {
    Move* moves = MoveLists[Ply].moves;
    const int16_t pivot = moves[(lo + hi) / 2].score;
    int i = lo, j = hi;
    while (i <= j) {
        while (moves[i].score < pivot) ++i;
        while (moves[j].score > pivot) --j;
        if (i <= j) {
            const Move swap = moves[i];
            moves[i] = moves[j];
            moves[j] = swap;
            ++i;
            --j;
        }
    }
    if (lo < j) SortMoves(lo, j);
    if (i < hi) SortMoves(i, hi);
}

void OrderMoves() {
    position::MoveList& list = MoveLists[Ply];
    for (int i = 1; i <= list.count; ++i) list.moves[i].score = ScoreMove(i);
    SortMoves(1, list.count);
}

void OrderCaptures() {
    position::MoveList& list = MoveLists[Ply];
    for (int i = 1; i <= list.count; ++i) list.moves[i].score = ScoreCapture(i);
    SortMoves(1, list.count);
}

bool GivesCheck(int from, int to) {
    const int side = position::SideToMove();
    const int enemy = side ^ 1;
    const int king = position::KingSquare(side);

    // A line opened through the square the man left.
    int d = position::DirectionTable[king][from];
    if (d >= 1 && d <= 8 && SliderChecks(FirstManOnRay(king, d), enemy, d)) return true;

    d = position::DirectionTable[king][to];
    if (d == 0) return false;
    if (d == 9) {
        return (position::KnightMask[king] & position::KindMask[position::Knight] &
                position::ColourMask[enemy]) != 0;
    }
    const int slot = FirstManOnRay(king, d);
    if (SliderChecks(slot, enemy, d)) return true;
    if (slot == 0 || position::SlotSide(slot) != enemy || PieceTable[slot].kind != position::Pawn)
        return false;
    // An enemy pawn next to the king's file, on the diagonals it attacks from.
    const int fileGap = position::FileOfSquare[PieceTable[slot].square] - position::FileOfSquare[king];
    if (fileGap != 1 && fileGap != -1) return false;
    return side == 0 ? (d == 6 || d == 8) : (d == 2 || d == 4);
}

void UpdateKillersPv(const Move& m) { ShiftIntoKillers(m); }

void UpdateKillersRoot(const Move& m) {
    const Move* killers = KillerMoves[Ply];
    if (!DiffersInEveryByte(m, killers[0]) && !DiffersInEveryByte(m, killers[1])) return;
    const int occupant = Board[m.to];
    if (occupant != 0 && IsEvenTrade(PieceTable[occupant].kind, PieceTable[m.slot].kind)) return;
    ShiftIntoKillers(m);
}

void UpdateKillersQuiescence(const Move& m) {
    const Move* killers = KillerMoves[Ply];
    const bool differs = (m.promo == position::NoPromotion && DiffersInEveryByte(m, killers[0])) ||
                         DiffersInEveryByte(m, killers[1]);
    if (!differs) return;
    // An empty destination (en passant) has kind 0 and is never an even trade.
    if (IsEvenTrade(PieceTable[Board[m.to]].kind, PieceTable[m.slot].kind)) return;
    ShiftIntoKillers(m);
}

void AddHistory(const Move& m, int32_t amount) {
    int32_t& counter = HistoryTable[Ply][PieceTable[m.slot].kind][m.to];
    const int64_t sum = static_cast<int64_t>(counter) + amount;
    counter = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

}  // namespace search
