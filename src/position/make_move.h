// position/make_move.h — play and take back moves on the global position.
#pragma once
#include <cstdint>

#include "position/state.h"

namespace position {

// Plays a legal move of the side to move (promotion 2..5, anything else none),
// keeping flags, material, counts, both keys and the key history up to date.
// A king move of two files is castling; a pawn move to Current().now.enPassant is en passant.
void MakeMove(int origin, int destination, int promotion);

// The lighter make of quiescence: keys and key history follow the men moved, but
// castling rights, castled and bishop-pair flags and the half-move clock stay.
void MakeCapture(int origin, int destination, int promotion);

// The Current().positionKey that MakeMove of `m` (a legal move of the side to move) will give,
// computed without making it, for loading the child's table entries ahead. Exact
// but for the second man of castling and en passant; after MakeCapture it differs
// only when a capture takes a castling right away. A wrong guess only costs time.
uint64_t ChildKey(const Move& m);

// The make of perft below its root: board, piece table, masks, castling rights, en
// passant, side and ply only; keys, key history, material, counts and the clock are
// left as they were. Taken back only by UnmakePerftMove.
void MakePerftMove(int origin, int destination, int promotion);
void UnmakePerftMove();

// Hands the move to the opponent.
void MakeNullMove();

// Takes back the last make of any other kind.
void UnmakeMove();

}  // namespace position
