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
    uint32_t right;    // its PositionFlags bit
    int32_t kingFrom, kingTo, rookFrom, rookTo;
    int32_t moveTo;    // the destination of the castling move: kingTo, or rookFrom in Chess960
    uint64_t empty;    // squares king or rook crosses, destinations included, but their own
    uint64_t kingPath; // squares the king goes over after its start, and its destination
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

// Chooses the notation; takes effect with the next position set up.
void SetChess960(bool on);

// Standard castling squares for both sides, in the notation chosen.
void SetStandardCastling();

// Clears every right's squares from the table, before a Chess960 setup grants them
// one by one with SetCastlingRook.
void ClearCastlingRules();

// The right of `side` on `wing` with its king on `king` and its rook on `rook`, both
// on its back rank; the notation chosen decides the move's destination.
void SetCastlingRook(int side, Wing wing, int king, int rook);

// The right bit of each side and wing.
constexpr uint32_t CastlingRight(int side, Wing wing) {
    return side == 0 ? (wing == KingSide ? WhiteKingSideRight : WhiteQueenSideRight)
                     : (wing == KingSide ? BlackKingSideRight : BlackQueenSideRight);
}

}  // namespace position
