#include "search/move_scores.h"

#include <cstdint>

#include "eval/piece_square.h"
#include "position/bitboards.h"
#include "position/tables.h"
#include "search/ordering_weights.h"
#include "search/search_state.h"

namespace search {

using position::Current;
using position::Move;
using position::MoveLists;

namespace {

// Table value of the square left minus that of the square reached.
inline int TableTerm(int kind, int colour, int from, int to) {
    const int32_t* row = eval::PieceSquareTable[kind][colour];
    return row[from] - row[to];
}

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
    c.fullTest = InCheckAtPly[position::PlyRow()] != 0;
    c.us = SideToMove();
    c.them = c.us ^ 1;
    c.king = KingSquare(c.them);
    c.occupied = Occupied();
    const uint64_t ours = Current().now.colourMask[c.us];
    for (int k = Pawn; k <= King; ++k) c.ourKinds[k] = Current().now.kindMask[k] & ours;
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
        return (c.discoveryLine[d] & toBit) ? SlidesAlong(Current().pieceTable[slot].kind, d) : true;
    }
    const uint64_t blockers = RayMask[c.king][d] & ((c.occupied & ~fromBit) | toBit);
    if (!blockers) return false;
    const int first = NearestOnRay(d, blockers);
    const int occupant = first == to ? slot : Current().board[first];
    return SlotSide(occupant) == c.us && SlidesAlong(Current().pieceTable[occupant].kind, d);
}

inline int16_t Score(const ScoreContext& c, const Move& m) {
    if (IsHashMove(m, c.hashMove)) return HashMoveScore;
    if (position::SameMove(m, KillerMoves[position::PlyRow()][0])) return FirstKillerScore;
    if (position::SameMove(m, KillerMoves[position::PlyRow()][1])) return SecondKillerScore;

    const int colour = c.us;
    const int kind = Current().pieceTable[m.slot].kind;
    const int from = Current().pieceTable[m.slot].square;
    const int victim = Current().pieceTable[Current().board[m.to]].value;
    const int16_t base = static_cast<int16_t>(victim + TableTerm(kind, colour, from, m.to));

    int16_t score = base;
    if (Thread().depthMark >= HistoryMinDepthMark) {
        int32_t h = HistoryTable[position::PlyRow()][kind][m.to];
        if (h > HistoryCap) h = HistoryCap;
        score = static_cast<int16_t>((h + base) / HistoryDivisor);
    }
    if (m.promo != position::NoPromotion) score = static_cast<int16_t>(score + PromotionWeight * m.promo);
    const bool check = (c.fullTest || kind == position::King) ? AttackedAfter(c, kind, from, m.to)
                                                              : LineOpened(c, m.slot, from, m.to);
    if (check) score = static_cast<int16_t>(score + CheckBonus);
    return score;
}

inline int16_t CaptureScore(const Move& m, int colour) {
    if (position::SameMove(m, KillerMoves[position::PlyRow()][0])) return FirstKillerScore;
    if (position::SameMove(m, KillerMoves[position::PlyRow()][1])) return SecondKillerScore;
    const position::PieceRecord& mover = Current().pieceTable[m.slot];
    const int victim = Current().pieceTable[Current().board[m.to]].value;
    return static_cast<int16_t>((victim - mover.value) / TradeDivisor + victim +
                                TableTerm(mover.kind, colour, mover.square, m.to));
}

}  // namespace

// Finds the top without branches on the scores.
TopScore ScoreMoves(const hash::HashMoveBytes& hashMove) {
    position::MoveList& list = MoveLists[position::PlyRow()];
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

void ScoreCaptures() {
    position::MoveList& list = MoveLists[position::PlyRow()];
    const int colour = position::SideToMove();
    for (int i = 1; i <= list.count; ++i) list.moves[i].score = CaptureScore(list.moves[i], colour);
}

}  // namespace search
