// eval/piece_square.h — the piece-square tables, read by evaluation and ordering.
#pragma once
#include <cstdint>

namespace eval {

// PieceSquareTable[kind 1..6][colour 0 White, 1 Black][square 1..64]; kings are 0.
extern const int32_t PieceSquareTable[7][2][65];
// Values for a lone king, by square.
extern const int32_t BareKingTable[65];

}  // namespace eval
