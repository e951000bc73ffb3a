// position/tables.h — board geometry and hash keys, built once at start-up.
#pragma once
#include <cstdint>

#include "position/state.h"

namespace position {

// Directions: 1 east, 2 south-east, 3 south, 4 south-west, 5 west, 6 north-west,
// 7 north, 8 north-east (odd: orthogonal, even: diagonal), 9 knight jumps.
struct Ray {
    int32_t count;
    int32_t squares[8];  // entries past `count` hold 0
};

extern Ray RayTable[65][10];
extern int32_t DirectionTable[65][65];
extern int32_t BishopDirections[4];  // 8, 2, 4, 6
extern int32_t RookDirections[4];    // 5, 1, 7, 3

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
extern uint64_t RayMask[65][9];      // squares of RayTable[sq][d], d = 1..8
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
