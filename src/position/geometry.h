// position/geometry.h — the names of the board: squares, directions, and the
// file, rank and pawn-step masks (bit sq-1 for square sq).
#pragma once
#include <cstdint>

namespace position {

// Squares run 1 (a1) .. 64 (h8), rank by rank.
enum : int {
    A1 = 1, B1, C1, D1, E1, F1, G1, H1,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A8, B8, C8, D8, E8, F8, G8, H8,
};

// One rank up the board, in square numbers.
constexpr int RankStep = 8;

// The square on the same file of `side`'s back rank (0 White: rank 1, 1 Black: rank 8)
// as `whiteSquare` on rank 1.
constexpr int BackRankSquare(int side, int whiteSquare) { return side == 0 ? whiteSquare : whiteSquare + 56; }

// The lines of the board, clockwise from east (odd: orthogonal, even: diagonal),
// then the knight's jumps. The order in which generators walk them decides the
// order of the moves, and so the search: the tables keep to it.
enum Direction : uint8_t {
    NoDirection = 0,
    East = 1,
    SouthEast,
    South,
    SouthWest,
    West,
    NorthWest,
    North,
    NorthEast,
    KnightJump,
};

// The change of square number of one step along each Direction (none for the jumps).
constexpr int DirectionStep[9] = {0, 1, -7, -8, -9, -1, 7, 8, 9};

// One of the eight lines, not the jumps or no relation; one unsigned compare.
constexpr bool IsLine(int d) { return static_cast<unsigned>(d - East) <= NorthEast - East; }
constexpr bool IsDiagonal(int d) { return (d & 1) == 0; }
// Along these the square number rises, so the nearest man is the lowest set bit.
constexpr bool IsRising(int d) { return d == East || d == NorthWest || d == North || d == NorthEast; }
constexpr Direction Opposite(int d) { return static_cast<Direction>((d + 3) % 8 + 1); }

// The four lines of each slider, in the order its moves are listed.
constexpr Direction BishopDirections[4] = {NorthEast, SouthEast, SouthWest, NorthWest};
constexpr Direction RookDirections[4] = {West, East, North, South};

// ---- masks ------------------------------------------------------------------------
constexpr uint64_t FileA = 0x0101010101010101ULL;
constexpr uint64_t FileH = 0x8080808080808080ULL;
constexpr uint64_t Rank1 = 0x00000000000000FFULL;
constexpr uint64_t Rank2 = Rank1 << 8;
constexpr uint64_t Rank3 = Rank1 << 16;
constexpr uint64_t Rank6 = Rank1 << 40;
constexpr uint64_t Rank7 = Rank1 << 48;
constexpr uint64_t Rank8 = Rank1 << 56;

// ---- pawn steps of side `us` (0 White, 1 Black) ------------------------------------
// In square numbers: one square forward, and the captures towards the a-file and the h-file.
template <int us> constexpr int ForwardStep = us == 0 ? 8 : -8;
template <int us> constexpr int TowardAStep = us == 0 ? 7 : -9;
template <int us> constexpr int TowardHStep = us == 0 ? 9 : -7;
// The same steps applied to a whole set of pawns; a capture never wraps round a file.
template <int us> constexpr uint64_t Forward(uint64_t b) { return us == 0 ? b << 8 : b >> 8; }
template <int us> constexpr uint64_t TowardA(uint64_t b) { return us == 0 ? (b & ~FileA) << 7 : (b & ~FileA) >> 9; }
template <int us> constexpr uint64_t TowardH(uint64_t b) { return us == 0 ? (b & ~FileH) << 9 : (b & ~FileH) >> 7; }
// The squares `us`'s pawns in `pawns` attack.
template <int us> constexpr uint64_t PawnAttacks(uint64_t pawns) { return TowardA<us>(pawns) | TowardH<us>(pawns); }
// The squares from which `us`'s pawns would attack a man in `targets`.
template <int us> constexpr uint64_t PawnAttackersOf(uint64_t targets) { return PawnAttacks<us ^ 1>(targets); }

template <int us> constexpr uint64_t LastRank = us == 0 ? Rank8 : Rank1;
template <int us> constexpr uint64_t SeventhRank = us == 0 ? Rank7 : Rank2;
// The rank a double step crosses, reached by the first step.
template <int us> constexpr uint64_t DoubleStepRank = us == 0 ? Rank3 : Rank6;

// The square of the pawn an en-passant capture onto `ep` takes.
constexpr int EnPassantVictim(int us, int ep) { return us == 0 ? ep - RankStep : ep + RankStep; }

}  // namespace position
