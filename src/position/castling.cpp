#include "position/castling.h"

namespace position {

CastlingSquares CastlingRules[2][2];
uint8_t RightsLostOn[65];
bool Chess960Castling = false;

void SetChess960(bool on) { Chess960Castling = on; }

void ClearCastlingRules() {
    for (uint8_t& rights : RightsLostOn) rights = 0;
}

void SetCastlingRook(int side, Wing wing, int king, int rook) {
    CastlingRules[side][wing] = CastlingSquaresOf(side, wing, king, rook, Chess960Castling);
    RightsLostOn[king] |= static_cast<uint8_t>(CastlingRight(side, KingSide) | CastlingRight(side, QueenSide));
    RightsLostOn[rook] |= static_cast<uint8_t>(CastlingRight(side, wing));
}

void SetStandardCastling() {
    ClearCastlingRules();
    for (int side = 0; side < 2; ++side) {
        SetCastlingRook(side, KingSide, BackRankSquare(side, E1), BackRankSquare(side, H1));
        SetCastlingRook(side, QueenSide, BackRankSquare(side, E1), BackRankSquare(side, A1));
    }
}

// Before any setup, as a new game has it.
[[maybe_unused]] const bool StandardAtStart = (SetStandardCastling(), true);

}  // namespace position
