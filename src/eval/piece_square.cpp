#include "eval/piece_square.h"

namespace eval {

// Each row below is one rank of White's table, files a..h, as seen from White's
// side of the board. White's table runs from rank 1 up; Black's is the same table
// seen from the other side, so it runs from rank 8 down.

#define PAWN_8 64, 64, 64, 64, 64, 64, 64, 64
#define PAWN_7 32, 32, 32, 36, 36, 32, 32, 32
#define PAWN_6 16, 16, 16, 18, 18, 16, 16, 16
#define PAWN_5 8, 8, 8, 10, 10, 8, 8, 8
#define PAWN_4 -1, -1, 2, 8, 8, 2, -1, -1
#define PAWN_3 -1, -1, 0, -1, -1, 0, -1, -1
#define PAWN_2 0, 0, 0, -2, -2, 0, 0, 0
#define PAWN_1 0, 0, 0, 0, 0, 0, 0, 0

#define KNIGHT_8 -30, -15, -15, -30, -30, -15, -15, -30
#define KNIGHT_7 -15, -12, -8, -8, -8, -8, -12, -15
#define KNIGHT_6 -15, -6, 2, 4, 4, 2, -6, -15
#define KNIGHT_5 -15, 0, 0, 0, 0, 0, 0, -15
#define KNIGHT_4 -15, -6, -2, 0, 0, -2, -6, -15
#define KNIGHT_3 -15, -6, -6, -6, -6, -6, -6, -15
#define KNIGHT_2 -15, -12, -8, -8, -8, -8, -12, -15
#define KNIGHT_1 -30, -45, -15, -30, -30, -15, -45, -30

// The -50 on h4 and h5 is deliberate.
#define BISHOP_8 4, -20, -10, -5, -5, -10, -20, 4
#define BISHOP_7 -20, 10, 5, 8, 8, 5, 10, -20
#define BISHOP_6 -10, 8, 12, 14, 14, 12, 8, -10
#define BISHOP_5 -5, 8, 16, 14, 14, 16, 8, -50
#define BISHOP_4 -5, 8, 16, 14, 14, 16, 8, -50
#define BISHOP_3 -10, 8, 12, 10, 10, 12, 8, -10
#define BISHOP_2 -20, 10, 5, 8, 8, 5, 10, -20
#define BISHOP_1 4, -20, -45, -5, -5, -45, -20, 4

#define ROOK_8 0, 0, 0, 0, 0, 0, 0, 0
#define ROOK_7 20, 20, 20, 20, 20, 20, 20, 20
#define ROOK_6 0, 0, 0, 0, 0, 0, 0, 0
#define ROOK_5 0, 0, 0, 0, 0, 0, 0, 0
#define ROOK_4 0, 0, 0, 0, 0, 0, 0, 0
#define ROOK_3 0, 0, 0, 0, 0, 0, 0, 0
#define ROOK_2 -10, 0, 0, 0, 0, 0, 0, -10
#define ROOK_1 -5, 0, 10, 10, 10, 10, 0, -5

#define QUEEN_8 -20, -20, 0, 0, 0, 0, -20, -20
#define QUEEN_7 -20, 0, 8, 8, 8, 8, 0, -20
#define QUEEN_6 0, 8, 8, 12, 12, 8, 8, 0
#define QUEEN_5 0, 8, 12, 16, 16, 12, 8, 0
#define QUEEN_4 0, 8, 12, 16, 16, 12, 8, 0
#define QUEEN_3 0, 8, 8, 12, 12, 8, 8, 0
#define QUEEN_2 -20, 0, 8, 8, 8, 8, 0, -20
#define QUEEN_1 -20, -20, 0, 0, -20, 0, -20, -20
// Black's home rank is not quite the mirror of White's: its -20 sits on d8, not e8.
#define QUEEN_1_BLACK -20, -20, 0, -20, 0, 0, -20, -20

#define WHITE_TABLE(P) {0, P##_1, P##_2, P##_3, P##_4, P##_5, P##_6, P##_7, P##_8}
#define BLACK_TABLE(P) {0, P##_8, P##_7, P##_6, P##_5, P##_4, P##_3, P##_2, P##_1}

constexpr int32_t PieceSquareTable[7][2][65] = {
    {{}, {}},
    {WHITE_TABLE(PAWN), BLACK_TABLE(PAWN)},
    {WHITE_TABLE(KNIGHT), BLACK_TABLE(KNIGHT)},
    {WHITE_TABLE(BISHOP), BLACK_TABLE(BISHOP)},
    {WHITE_TABLE(ROOK), BLACK_TABLE(ROOK)},
    {WHITE_TABLE(QUEEN),
     {0, QUEEN_8, QUEEN_7, QUEEN_6, QUEEN_5, QUEEN_4, QUEEN_3, QUEEN_2, QUEEN_1_BLACK}},
    {{}, {}},  // kings score only through the bare-king table
};

constexpr int32_t BareKingTable[65] = {
    0,
    0, 3, 6, 9, 9, 6, 3, 0,
    3, 6, 9, 12, 12, 9, 6, 3,
    6, 9, 12, 15, 15, 12, 9, 6,
    9, 12, 15, 18, 18, 15, 12, 9,
    9, 12, 15, 18, 18, 15, 12, 9,
    6, 9, 12, 15, 15, 12, 9, 6,
    3, 6, 9, 12, 12, 9, 6, 3,
    0, 3, 6, 9, 9, 6, 3, 0,
};

#undef WHITE_TABLE
#undef BLACK_TABLE

namespace {

constexpr int Mirror(int square) { return square + 56 - 16 * ((square - 1) / 8); }

// Black's tables are White's seen from the other side, bar the queen's d8/e8.
constexpr bool BlackMirrorsWhite() {
    for (int kind = 1; kind <= 6; ++kind) {
        for (int square = 1; square <= 64; ++square) {
            int expected = PieceSquareTable[kind][0][Mirror(square)];
            if (kind == 5 && square == 60) expected = -20;
            if (kind == 5 && square == 61) expected = 0;
            if (PieceSquareTable[kind][1][square] != expected) return false;
        }
    }
    return true;
}
static_assert(BlackMirrorsWhite());
static_assert(PieceSquareTable[1][0][12] == -2 && PieceSquareTable[1][0][49] == 32);  // d2, a7
static_assert(PieceSquareTable[3][0][32] == -50 && PieceSquareTable[3][0][40] == -50);  // h4, h5
static_assert(PieceSquareTable[5][0][5] == -20 && PieceSquareTable[5][1][60] == -20);  // e1, d8

}  // namespace

}  // namespace eval
