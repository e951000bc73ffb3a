// position/castling.h — the squares of each castling, as the position set up fixes
// them, and the castling rights a move from or to each square takes away.
//
// Standard castling is written as the king's step of two files (e1g1). In Chess960
// the king and rook may start on any files, so castling is written, listed and made
// as the king taking its own rook (e1h1); that notation also holds for the standard
// start position while Chess960 is on.
#pragma once
#include <cstdint>

#include "position/geometry.h"
#include "position/state.h"

namespace position {

enum Wing : int { KingSide = 0, QueenSide = 1 };

// One side's castling on one wing.
struct CastlingSquares {
    uint32_t right;    // its Current().now.flags bit
    int32_t kingFrom, kingTo, rookFrom, rookTo;
    int32_t moveTo;    // the destination of the castling move: kingTo, or rookFrom in Chess960
    uint64_t empty;    // squares king or rook crosses, destinations included, but their own
    uint64_t kingPath; // squares the king goes over after its start, and its destination
};

// The squares from `a` to `b` on one rank, both included.
constexpr uint64_t RankSpan(int a, int b) {
    const int low = a < b ? a : b, high = a < b ? b : a;
    return (~uint64_t{0} >> (63 - (high - low))) << (low - 1);
}

// The right bit of each side and wing.
constexpr uint32_t CastlingRight(int side, Wing wing) {
    return side == 0 ? (wing == KingSide ? WhiteKingSideRight : WhiteQueenSideRight)
                     : (wing == KingSide ? BlackKingSideRight : BlackQueenSideRight);
}

// The castling of `side` on `wing` with its king on `king` and its rook on `rook`,
// written as the king taking its rook when `chess960`.
constexpr CastlingSquares CastlingSquaresOf(int side, Wing wing, int king, int rook, bool chess960) {
    CastlingSquares c{};
    c.right = CastlingRight(side, wing);
    c.kingFrom = king;
    c.rookFrom = rook;
    c.kingTo = BackRankSquare(side, wing == KingSide ? G1 : C1);
    c.rookTo = BackRankSquare(side, wing == KingSide ? F1 : D1);
    c.moveTo = chess960 ? rook : c.kingTo;
    const uint64_t own = SquareBit(king) | SquareBit(rook);
    c.empty = (RankSpan(king, c.kingTo) | RankSpan(rook, c.rookTo)) & ~own;
    // A king already on its destination is still judged there: the rook that leaves
    // may have shielded it.
    c.kingPath = (RankSpan(king, c.kingTo) & ~SquareBit(king)) | SquareBit(c.kingTo);
    return c;
}

// Standard castling, [side][wing]: without Chess960 the position's rules are these,
// and the generators and counts use them as constants.
constexpr CastlingSquares StandardCastling[2][2] = {
    {CastlingSquaresOf(0, KingSide, E1, H1, false), CastlingSquaresOf(0, QueenSide, E1, A1, false)},
    {CastlingSquaresOf(1, KingSide, E8, H8, false), CastlingSquaresOf(1, QueenSide, E8, A8, false)},
};

// [side][wing], standard until a Chess960 setup says otherwise. Only the wings whose
// right a side holds are read.
extern CastlingSquares CastlingRules[2][2];

// The rights a move from or to each square takes away: a castling rook's home its
// own right, a king's home both of its side. Rights imply the king and rook on their
// homes, so a man from or to such a square that is not that king or rook never meets
// rights to lose.
extern uint8_t RightsLostOn[65];

// Castling is written as the king taking its own rook, and FEN castling fields are
// read with rook files (set through SetChess960).
extern bool Chess960Castling;

// Chooses the notation, for the positions set up from now on: the caller sets up a
// position next (the rules without Chess960 must be the standard ones).
void SetChess960(bool on);

// Standard castling squares for both sides, in the notation chosen.
void SetStandardCastling();

// Clears every right's squares from the table, before a Chess960 setup grants them
// one by one with SetCastlingRook.
void ClearCastlingRules();

// The right of `side` on `wing` with its king on `king` and its rook on `rook`, both
// on its back rank; the notation chosen decides the move's destination.
void SetCastlingRook(int side, Wing wing, int king, int rook);

}  // namespace position
