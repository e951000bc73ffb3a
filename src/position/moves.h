// position/moves.h — moves and the per-ply move lists.
#pragma once
#include "position/state.h"

namespace position {

// Promotion -1 (or any value outside 2..5) is stored as 255.
inline Move NewMove(int slot, int to, int promo) {
    Move m;
    m.slot = static_cast<uint8_t>(slot);
    m.to = static_cast<uint8_t>(to);
    m.promo = (promo >= 2 && promo <= 5) ? static_cast<uint8_t>(promo) : NoPromotion;
    m.unused = 0;
    m.score = 0;
    return m;
}

// Appends to the list of the current ply.
inline void AddMove(Move m) {
    MoveList& list = MoveLists[Ply];
    list.moves[++list.count] = m;
}

// Two moves match when slot, destination and promotion agree (scores never count).
inline bool SameMove(const Move& a, const Move& b) {
    return a.slot == b.slot && a.to == b.to && a.promo == b.promo;
}

// Promotion kind as the make functions take it: 2..5, or -1 for none.
inline int PromotionArg(const Move& m) { return m.promo == NoPromotion ? -1 : m.promo; }

}  // namespace position
