#include "search/ordering.h"

#include <cstdint>
#include <utility>

#include "eval/piece_square.h"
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

namespace {

// What the check bonus needs about the enemy king, worked out once per list. The
// bonus is LeavesKingAttacked asked for the enemy king: in check, or for a king
// move, whether the enemy king stands attacked once the man has moved (its kind
// unchanged by a promotion, a castling rook and an en-passant victim left where
// they are); otherwise whether the first man on the enemy king's line through the
// square left is ours and slides along that line.
struct CheckContext {
    bool fullTest;  // the side to move is in check: every move gets the full test
    int us, them, king;
    uint64_t occupied;
    uint64_t ourKinds[7];  // our men by kind
    uint64_t lineMen;      // our men on the enemy king's lines
    // Our men alone between the enemy king and one of our sliders that attacks along
    // that line; per direction from the king, the squares between it and the slider.
    uint64_t discoverers;
    uint64_t discoveryLine[9];
};

CheckContext PrepareChecks() {
    using namespace position;
    CheckContext c;
    c.fullTest = InCheckAtPly[Ply] != 0;
    c.us = SideToMove();
    c.them = c.us ^ 1;
    c.king = KingSquare(c.them);
    c.occupied = Occupied();
    const uint64_t ours = ColourMask[c.us];
    for (int k = Pawn; k <= King; ++k) c.ourKinds[k] = KindMask[k] & ours;
    c.lineMen = (BishopMask[c.king] | RookMask[c.king]) & ours;
    c.discoverers = 0;
    uint64_t snipers = (BishopMask[c.king] & (c.ourKinds[Bishop] | c.ourKinds[Queen])) |
                       (RookMask[c.king] & (c.ourKinds[Rook] | c.ourKinds[Queen]));
    for (; snipers; snipers &= snipers - 1) {
        const int sniper = FirstSquare(snipers);
        const uint64_t between = BetweenMask[c.king][sniper];
        const uint64_t blockers = between & c.occupied;
        if (!blockers || (blockers & (blockers - 1)) || !(blockers & ours)) continue;
        c.discoverers |= blockers;
        c.discoveryLine[DirectionTable[c.king][FirstSquare(blockers)]] = between;
    }
    return c;
}

// The enemy king attacked once our man of `kind` has gone from `from` to `to`.
bool AttackedAfter(const CheckContext& c, int kind, int from, int to) {
    using namespace position;
    const uint64_t fromBit = SquareBit(from), toBit = SquareBit(to);
    uint64_t men[7];
    for (int k = Pawn; k <= King; ++k) men[k] = c.ourKinds[k];
    men[kind] ^= fromBit | toBit;
    const uint64_t occupied = (c.occupied & ~fromBit) | toBit;
    const int k = c.king;
    return ((PawnAttackMask[c.them][k] & men[Pawn]) | (KnightMask[k] & men[Knight]) | (KingMask[k] & men[King]) |
            (BishopAttacks(k, occupied) & (men[Bishop] | men[Queen])) |
            (RookAttacks(k, occupied) & (men[Rook] | men[Queen]))) != 0;
}

// The line from the enemy king through `from`, as the move leaves it.
bool LineOpened(const CheckContext& c, int slot, int from, int to) {
    using namespace position;
    const uint64_t fromBit = SquareBit(from), toBit = SquareBit(to);
    if (!(c.lineMen & fromBit)) return false;
    const int d = DirectionTable[c.king][from];
    if (c.discoverers & fromBit) {
        // The slider behind sees the king unless the man stays between them, where
        // it checks only if it slides along the line itself.
        return (c.discoveryLine[d] & toBit) ? SlidesAlong(PieceTable[slot].kind, d) : true;
    }
    const uint64_t blockers = RayMask[c.king][d] & ((c.occupied & ~fromBit) | toBit);
    if (!blockers) return false;
    const int first = NearestOnRay(d, blockers);
    const int occupant = first == to ? slot : Board[first];
    return SlotSide(occupant) == c.us && SlidesAlong(PieceTable[occupant].kind, d);
}

int16_t Score(const CheckContext& c, const Move& m) {
    if (IsHashMove(m)) return HashMoveScore;
    if (position::SameMove(m, KillerMoves[Ply][0])) return FirstKillerScore;
    if (position::SameMove(m, KillerMoves[Ply][1])) return SecondKillerScore;

    const int colour = c.us;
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
    const bool check = (c.fullTest || kind == position::King) ? AttackedAfter(c, kind, from, m.to)
                                                              : LineOpened(c, m.slot, from, m.to);
    if (check) score = static_cast<int16_t>(score + CheckBonus);
    return score;
}

}  // namespace

int16_t ScoreMove(int i) { return Score(PrepareChecks(), MoveLists[Ply].moves[i]); }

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

namespace {

// The quicksort runs on 32-bit keys: the score, made unsigned so that the keys
// compare as the scores do, above the record's index. Every comparison and swap is
// the one the procedure makes on the records, so equal scores end up exactly where
// it puts them; the records then move once.
constexpr int KeyShift = 16;
constexpr uint32_t IndexBits = (1u << KeyShift) - 1;

inline uint32_t SortKey(int16_t score, int index) {
    return (static_cast<uint32_t>(static_cast<uint16_t>(score) ^ 0x8000u) << KeyShift) | static_cast<uint32_t>(index);
}

void SortKeys(uint32_t* keys, int lo, int hi) {
    for (;;) {
        const uint32_t below = keys[(lo + hi) / 2] & ~IndexBits;  // keys under it score less than the pivot
        const uint32_t above = below | IndexBits;                  // keys over it score more
        int i = lo, j = hi;
        while (i <= j) {
            while (keys[i] < below) ++i;
            while (keys[j] > above) --j;
            if (i <= j) {
                const uint32_t swap = keys[i];
                keys[i] = keys[j];
                keys[j] = swap;
                ++i;
                --j;
            }
        }
        if (lo < j) SortKeys(keys, lo, j);
        if (i >= hi) return;
        lo = i;  // the second recursive call, as a loop
    }
}

}  // namespace

void SortMoves(int lo, int hi) {
    if (lo >= hi) return;
    Move* moves = MoveLists[Ply].moves;
    if (hi == lo + 1) {
        // Two records: the procedure swaps them unless the second scores higher.
        if (moves[hi].score <= moves[lo].score) std::swap(moves[lo], moves[hi]);
        return;
    }
    uint32_t keys[position::MaxMoves + 1];
    for (int i = lo; i <= hi; ++i) keys[i] = SortKey(moves[i].score, i);
    SortKeys(keys, lo, hi);
    Move sorted[position::MaxMoves + 1];
    for (int i = lo; i <= hi; ++i) sorted[i] = moves[keys[i] & IndexBits];
    for (int i = lo; i <= hi; ++i) moves[i] = sorted[i];
}

void OrderMoves() {
    position::MoveList& list = MoveLists[Ply];
    const CheckContext checks = PrepareChecks();
    for (int i = 1; i <= list.count; ++i) list.moves[i].score = Score(checks, list.moves[i]);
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
