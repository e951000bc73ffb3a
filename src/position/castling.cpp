#include "position/castling.h"

namespace position {

CastlingSquares CastlingRules[2][2];
uint8_t RightsLostOn[65];
bool Chess960Castling = false;

namespace {

// The squares from `a` to `b` on one rank, both included.
uint64_t Span(int a, int b) {
    const int low = a < b ? a : b, high = a < b ? b : a;
    return ((~uint64_t{0} >> (63 - (high - low))) << (low - 1));
}

CastlingSquares RulesFor(int side, Wing wing, int king, int rook) {
    CastlingSquares c;
    c.right = CastlingRight(side, wing);
    c.kingFrom = king;
    c.rookFrom = rook;
    c.kingTo = BackRankSquare(side, wing == KingSide ? G1 : C1);
    c.rookTo = BackRankSquare(side, wing == KingSide ? F1 : D1);
    c.moveTo = Chess960Castling ? rook : c.kingTo;
    const uint64_t own = SquareBit(king) | SquareBit(rook);
    c.empty = (Span(king, c.kingTo) | Span(rook, c.rookTo)) & ~own;
    // A king already on its destination is still judged there: the rook that leaves
    // may have shielded it.
    c.kingPath = (Span(king, c.kingTo) & ~SquareBit(king)) | SquareBit(c.kingTo);
    return c;
}

}  // namespace

void SetChess960(bool on) { Chess960Castling = on; }

void ClearCastlingRules() {
    for (uint8_t& rights : RightsLostOn) rights = 0;
}

void SetCastlingRook(int side, Wing wing, int king, int rook) {
    CastlingRules[side][wing] = RulesFor(side, wing, king, rook);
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
