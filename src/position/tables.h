// position/tables.h — board geometry and hash keys, built once at start-up.
#pragma once
#include <cstdint>

#include "position/geometry.h"
#include "position/state.h"

namespace position {

// The squares along each Direction from a square, nearest first; the knight's
// jumps in a fixed order.
struct Ray {
    int32_t count;
    int32_t squares[8];  // entries past `count` hold 0
};

extern Ray RayTable[65][10];          // [square][Direction]
extern int32_t DirectionTable[65][65];  // the Direction from one square to another, 0 none

constexpr int32_t FileOfSquare[65] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,
    1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr int32_t RankOfSquare[65] = {
    0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3,
    4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6,
    7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8};

// Hash keys, drawn from MT19937 with seed 0; PieceKeys[slot 1..32][square 1..64].
extern uint64_t PieceKeys[33][65];
extern uint64_t NullMoveKey;
extern uint64_t BlackMovedKey;
extern uint64_t WhiteMovedKey;
extern uint64_t CastleKeyWhiteKingSide;
extern uint64_t CastleKeyWhiteQueenSide;
extern uint64_t CastleKeyBlackKingSide;
extern uint64_t CastleKeyBlackQueenSide;

// Bitboard forms of the same geometry (bit sq-1 for square sq).
extern uint64_t RayMask[65][9];      // squares of RayTable[sq][d], d = East..NorthEast
extern uint64_t KnightMask[65];
extern uint64_t BishopMask[65];  // diagonal rays on an empty board
extern uint64_t RookMask[65];    // orthogonal rays on an empty board
extern uint64_t KingMask[65];
extern uint64_t PawnAttackMask[2][65];  // squares a pawn of that colour attacks
extern uint64_t BetweenMask[65][65];    // squares strictly between two aligned squares
extern uint64_t LineMask[65][65];       // the whole line through two aligned squares

// Builds the tables and draws the keys; call once before the first command.
void InitBoardTables();

}  // namespace position
