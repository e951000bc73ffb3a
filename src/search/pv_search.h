// search/pv_search.h — the root search, the principal variation search of interior
// nodes and the quiescence search below the horizon.
#pragma once
#include <cstdint>

#include "shell/info_lines.h"

namespace search {

int16_t RootSearch(int16_t depth, int16_t alpha, int16_t beta, shell::PvLine& line,
                   bool allowNull, bool inCheck);
int16_t PvSearch(int16_t depth, int16_t alpha, int16_t beta, shell::PvLine& line,
                 bool allowNull, bool inCheck, bool isPv, int32_t parentMoveCount);
int16_t Quiescence(int16_t alpha, int16_t beta, bool isPv);

}  // namespace search
