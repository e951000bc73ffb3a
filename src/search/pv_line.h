// search/pv_line.h — a principal variation as the searches fill it.
#pragma once
#include <cstdint>

#include "position/state.h"

namespace search {

// First move first; cut at SearchMargin moves.
struct PvMove {
    uint8_t to;
    uint8_t promo;  // NoPromotion for none
    uint8_t from;
};
struct PvLine {
    int32_t count;
    PvMove moves[position::SearchMargin];
};

}  // namespace search
