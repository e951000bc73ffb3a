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

inline bool IsHashMove(const Move& m, const hash::HashMoveBytes& h) {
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
struct ScoreContext {
    hash::HashMoveBytes hashMove;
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

ScoreContext PrepareScores(const hash::HashMoveBytes& hashMove) {
    using namespace position;
    ScoreContext c;
    c.hashMove = hashMove;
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
inline bool AttackedAfter(const ScoreContext& c, int kind, int from, int to) {
    using namespace position;
    const uint64_t fromBit = SquareBit(from), toBit = SquareBit(to);
    uint64_t men[7];
    for (int k = Pawn; k <= King; ++k) men[k] = c.ourKinds[k];
    men[kind] ^= fromBit | toBit;
    const int k = c.king;
    if ((PawnAttackMask[c.them][k] & men[Pawn]) | (KnightMask[k] & men[Knight]) | (KingMask[k] & men[King]))
        return true;
    // Sliders off the king's lines (or none at all, as in pawn endings) need no lookup.
    const uint64_t occupied = (c.occupied & ~fromBit) | toBit;
    const uint64_t diagonal = (men[Bishop] | men[Queen]) & BishopMask[k];
    const uint64_t straight = (men[Rook] | men[Queen]) & RookMask[k];
    return (diagonal && (BishopAttacks(k, occupied) & diagonal)) || (straight && (RookAttacks(k, occupied) & straight));
}

// The line from the enemy king through `from`, as the move leaves it.
inline bool LineOpened(const ScoreContext& c, int slot, int from, int to) {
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

inline int16_t Score(const ScoreContext& c, const Move& m) {
    if (IsHashMove(m, c.hashMove)) return HashMoveScore;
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

int16_t ScoreMove(int i) { return Score(PrepareScores(HashMove), MoveLists[Ply].moves[i]); }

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

// One partition of the quicksort over entries lo..hi (lo < hi): a middle pivot and two
// inward-moving indices. On return j < i; lo..j and i..hi are left to sort, and the
// entries between them score as the pivot and are in place.
inline void Partition(Move* moves, int lo, int hi, int& i, int& j) {
    const int16_t pivot = moves[(lo + hi) / 2].score;
    i = lo;
    j = hi;
    while (i <= j) {
        while (moves[i].score < pivot) ++i;
        while (moves[j].score > pivot) --j;
        if (i <= j) {
            std::swap(moves[i], moves[j]);
            ++i;
            --j;
        }
    }
}

// Ranges of 3 to 5 entries are put in order in one step. The order the quicksort leaves
// depends only on how the scores compare, and each score's rank (how many scores of
// the range are below it) says exactly that; a table built by running the quicksort
// on every rank vector gives, slot by slot, the entry that ends up there. This
// replaces the scans' unpredictable branches with a few counts and one lookup.
constexpr int PackedSlotBits = 3;

constexpr int Power(int base, int exponent) {
    int p = 1;
    for (int k = 0; k < exponent; ++k) p *= base;
    return p;
}

// The quicksort of SortMoves on plain keys, carrying where each key came from.
constexpr void QuicksortKeys(int* keys, int* from, int lo, int hi) {
    const int pivot = keys[(lo + hi) / 2];
    int i = lo, j = hi;
    while (i <= j) {
        while (keys[i] < pivot) ++i;
        while (keys[j] > pivot) --j;
        if (i <= j) {
            std::swap(keys[i], keys[j]);
            std::swap(from[i], from[j]);
            ++i;
            --j;
        }
    }
    if (lo < j) QuicksortKeys(keys, from, lo, j);
    if (i < hi) QuicksortKeys(keys, from, i, hi);
}

// Indexed by the ranks read as the digits of a base-N number (entry 0 lowest); each
// value packs the source entry of slot k in bits 3k... Indices that are no rank
// vector are filled all the same and never read.
template <int N>
struct SortTable {
    uint16_t order[Power(N, N)];
};

template <int N>
constexpr SortTable<N> MakeSortTable() {
    SortTable<N> table{};
    for (int index = 0; index < Power(N, N); ++index) {
        int keys[N], from[N];
        for (int k = 0, rest = index; k < N; ++k, rest /= N) {
            keys[k] = rest % N;
            from[k] = k;
        }
        QuicksortKeys(keys, from, 0, N - 1);
        int packed = 0;
        for (int k = 0; k < N; ++k) packed |= from[k] << (PackedSlotBits * k);
        table.order[index] = static_cast<uint16_t>(packed);
    }
    return table;
}

template <int N>
constexpr SortTable<N> SortTableOf = MakeSortTable<N>();

template <int N>
inline void TableSort(Move* moves) {
    int index = 0;
    for (int k = 0, weight = 1; k < N; ++k, weight *= N) {
        int rank = 0;
        for (int j = 0; j < N; ++j) rank += moves[j].score < moves[k].score;
        index += rank * weight;
    }
    const int packed = SortTableOf<N>.order[index];
    Move copy[N];
    for (int k = 0; k < N; ++k) copy[k] = moves[k];
    for (int k = 0; k < N; ++k) moves[k] = copy[(packed >> (PackedSlotBits * k)) & ((1 << PackedSlotBits) - 1)];
}

// Sorts lo..hi whole when it is short enough for a table; false otherwise.
inline bool SortShortRange(Move* moves, int lo, int hi) {
    switch (hi - lo + 1) {
        case 2:
            // The procedure swaps the two unless the second scores higher.
            if (moves[hi].score <= moves[lo].score) std::swap(moves[lo], moves[hi]);
            return true;
        case 3: TableSort<3>(moves + lo); return true;
        case 4: TableSort<4>(moves + lo); return true;
        case 5: TableSort<5>(moves + lo); return true;
        default: return false;
    }
}

// The two halves of a partition never touch each other, so the order in which they
// are sorted changes nothing: the stack takes the lower half first and works on the
// upper one, which leaves entry `upTo` and every entry above it in place.
void SortDownTo(MoveOrder& order, int upTo) {
    Move* moves = MoveLists[Ply].moves;
    while (order.pending > 0) {
        const int top = order.pending - 1;
        const int lo = order.lo[top], hi = order.hi[top];
        if (upTo > hi) return;
        --order.pending;
        if (SortShortRange(moves, lo, hi)) continue;
        int i, j;
        Partition(moves, lo, hi, i, j);
        if (lo < j) {
            order.lo[order.pending] = static_cast<int16_t>(lo);
            order.hi[order.pending++] = static_cast<int16_t>(j);
        }
        if (i < hi) {
            order.lo[order.pending] = static_cast<int16_t>(i);
            order.hi[order.pending++] = static_cast<int16_t>(hi);
        }
    }
}

void StartOrder(MoveOrder& order, int lo, int hi) {
    order.pending = 0;
    if (lo >= hi) return;
    order.lo[0] = static_cast<int16_t>(lo);
    order.hi[0] = static_cast<int16_t>(hi);
    order.pending = 1;
}

}  // namespace

void SortMoves(int lo, int hi) {
    MoveOrder order;
    StartOrder(order, lo, hi);
    SortDownTo(order, lo);
}

namespace {

// The entry with the top score, and how many entries share that score.
struct TopScore {
    int entry;
    int holders;
};

// Scores the list and finds its top on the way, without branches on the scores.
TopScore ScoreMoves(const hash::HashMoveBytes& hashMove) {
    position::MoveList& list = MoveLists[Ply];
    const ScoreContext context = PrepareScores(hashMove);
    int16_t top = INT16_MIN;
    TopScore found{0, 0};
    for (int i = 1; i <= list.count; ++i) {
        const int16_t score = Score(context, list.moves[i]);
        list.moves[i].score = score;
        const bool above = score > top;
        found.holders = above ? 1 : found.holders + (score == top);
        found.entry = above ? i : found.entry;
        top = above ? score : top;
    }
    return found;
}

// Entry `i` goes onto the top entry n, to wait there while the rest is unsorted.
void Park(MoveOrder& order, int i) {
    position::MoveList& list = MoveLists[Ply];
    std::swap(list.moves[i], list.moves[list.count]);
    order.parked = i;
}

}  // namespace

void OrderMoves() {
    ScoreMoves(HashMove);
    SortMoves(1, MoveLists[Ply].count);
}

// A top score held by one move alone puts that move on top whatever the sort does
// with the rest, and most nodes need no other. The hash move's score is above any
// other, so it goes on top before the others are even scored; they are scored when
// the search asks for a second move, from the same position, killers and history
// (only this node changes those of its ply, and only when it returns), against the
// hash move of this node, kept here since the searches below overwrite it.
void OrderMovesLazily(MoveOrder& order) {
    position::MoveList& list = MoveLists[Ply];
    const int n = list.count;
    StartOrder(order, 1, n);
    order.hashMove = HashMove;
    order.parked = 0;
    order.scored = false;
    for (int i = n; i >= 1; --i) {
        if (IsHashMove(list.moves[i], order.hashMove)) {
            list.moves[i].score = HashMoveScore;
            Park(order, i);
            return;
        }
    }
    const TopScore top = ScoreMoves(order.hashMove);
    order.scored = true;
    if (top.holders == 1) Park(order, top.entry);
    else SortDownTo(order, n);
}

const Move& OrderedMove(MoveOrder& order, int i) {
    Move* moves = MoveLists[Ply].moves;
    if (order.parked) {
        const int n = MoveLists[Ply].count;
        if (i == n) return moves[n];
        std::swap(moves[order.parked], moves[n]);
        order.parked = 0;
        if (!order.scored) {
            ScoreMoves(order.hashMove);
            order.scored = true;
        }
    }
    if (order.pending > 0) SortDownTo(order, i);
    return moves[i];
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
