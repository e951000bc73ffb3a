#include "search/killers.h"

#include <cstdint>

#include "position/state.h"
#include "search/search_state.h"

namespace search {

using position::Current;
using position::Move;

namespace {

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
    Move* killers = KillerMoves[position::PlyRow()];
    killers[1] = killers[0];
    killers[0] = m;
}

}  // namespace

void UpdateKillersPv(const Move& m) { ShiftIntoKillers(m); }

void UpdateKillersRoot(const Move& m) {
    const Move* killers = KillerMoves[position::PlyRow()];
    if (!DiffersInEveryByte(m, killers[0]) && !DiffersInEveryByte(m, killers[1])) return;
    const int occupant = Current().board[m.to];
    if (occupant != 0 && IsEvenTrade(Current().pieceTable[occupant].kind, Current().pieceTable[m.slot].kind)) return;
    ShiftIntoKillers(m);
}

void UpdateKillersQuiescence(const Move& m) {
    const Move* killers = KillerMoves[position::PlyRow()];
    const bool differs = (m.promo == position::NoPromotion && DiffersInEveryByte(m, killers[0])) ||
                         DiffersInEveryByte(m, killers[1]);
    if (!differs) return;
    // An empty destination (en passant) has kind 0 and is never an even trade.
    if (IsEvenTrade(Current().pieceTable[Current().board[m.to]].kind, Current().pieceTable[m.slot].kind)) return;
    ShiftIntoKillers(m);
}

void AddHistory(const Move& m, int32_t amount) {
    int32_t& counter = HistoryTable[position::PlyRow()][Current().pieceTable[m.slot].kind][m.to];
    const int64_t sum = static_cast<int64_t>(counter) + amount;
    counter = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

}  // namespace search
