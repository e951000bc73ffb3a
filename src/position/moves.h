// position/moves.h — making, comparing and listing moves (the Move and MoveList
// types themselves live with the position's state).
#pragma once
#include "position/state.h"

namespace position {

// Promotion -1 (or any value outside 2..5) is stored as 255.
inline Move NewMove(int slot, int to, int promo) {
    Move m;
    m.slot = static_cast<uint8_t>(slot);
    m.to = static_cast<uint8_t>(to);
    m.promo = (promo >= Knight && promo <= Queen) ? static_cast<uint8_t>(promo) : NoPromotion;
    m.score = 0;
    return m;
}

// Two moves match when slot, destination and promotion agree (scores never count).
inline bool SameMove(const Move& a, const Move& b) {
    return a.slot == b.slot && a.to == b.to && a.promo == b.promo;
}

// A promotion byte (2..5, NoPromotion) as the make functions take it: -1 for none.
inline int PromotionArg(uint8_t promo) { return promo == NoPromotion ? -1 : promo; }
inline int PromotionArg(const Move& m) { return PromotionArg(m.promo); }

}  // namespace position
