#include "position/tables.h"

#include <random>

#include "position/slider_attacks.h"

namespace position {

Ray RayTable[65][10];
int32_t DirectionTable[65][65];

uint64_t PieceKeys[33][65];
uint64_t NullMoveKey;
uint64_t BlackMovedKey;
uint64_t WhiteMovedKey;
uint64_t CastleKeyWhiteKingSide;
uint64_t CastleKeyWhiteQueenSide;
uint64_t CastleKeyBlackKingSide;
uint64_t CastleKeyBlackQueenSide;

uint64_t RayMask[65][9];
uint64_t KnightMask[65];
uint64_t BishopMask[65];
uint64_t RookMask[65];
uint64_t KingMask[65];
uint64_t PawnAttackMask[2][65];
uint64_t BetweenMask[65][65];
uint64_t LineMask[65][65];

namespace {

// (file step, rank step) of each Direction East..NorthEast, then the eight knight
// jumps in the order the generators rely on.
constexpr int DirectionSteps[9][2] = {
    {0, 0}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
constexpr int KnightSteps[8][2] = {
    {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}, {1, 2}, {2, 1}, {2, -1}, {1, -2}};

bool OnBoard(int file, int rank) { return file >= 1 && file <= 8 && rank >= 1 && rank <= 8; }
int SquareAt(int file, int rank) { return file + 8 * (rank - 1); }

void BuildRays() {
    for (int sq = 1; sq <= 64; ++sq) {
        const int f = FileOfSquare[sq], r = RankOfSquare[sq];
        for (int d = East; d <= NorthEast; ++d) {
            Ray& ray = RayTable[sq][d];
            ray = Ray{};
            for (int ff = f + DirectionSteps[d][0], rr = r + DirectionSteps[d][1]; OnBoard(ff, rr);
                 ff += DirectionSteps[d][0], rr += DirectionSteps[d][1]) {
                ray.squares[ray.count++] = SquareAt(ff, rr);
            }
        }
        Ray& knight = RayTable[sq][KnightJump];
        knight = Ray{};
        for (const auto& step : KnightSteps) {
            if (OnBoard(f + step[0], r + step[1])) knight.squares[knight.count++] = SquareAt(f + step[0], r + step[1]);
        }
    }
    for (int from = 1; from <= 64; ++from) {
        for (int to = 1; to <= 64; ++to) DirectionTable[from][to] = 0;
        for (int d = East; d <= KnightJump; ++d) {
            for (int i = 0; i < RayTable[from][d].count; ++i) DirectionTable[from][RayTable[from][d].squares[i]] = d;
        }
    }
}

void BuildMasks() {
    for (int sq = 1; sq <= 64; ++sq) {
        for (int d = East; d <= NorthEast; ++d) {
            uint64_t mask = 0;
            for (int i = 0; i < RayTable[sq][d].count; ++i) mask |= SquareBit(RayTable[sq][d].squares[i]);
            RayMask[sq][d] = mask;
            if (RayTable[sq][d].count > 0) KingMask[sq] |= SquareBit(RayTable[sq][d].squares[0]);
            (IsDiagonal(d) ? BishopMask[sq] : RookMask[sq]) |= mask;
        }
        const Ray& jumps = RayTable[sq][KnightJump];
        for (int i = 0; i < jumps.count; ++i) KnightMask[sq] |= SquareBit(jumps.squares[i]);
        const int f = FileOfSquare[sq], r = RankOfSquare[sq];
        PawnAttackMask[0][sq] = PawnAttackMask[1][sq] = 0;
        for (int df : {-1, 1}) {
            if (OnBoard(f + df, r + 1)) PawnAttackMask[0][sq] |= SquareBit(SquareAt(f + df, r + 1));
            if (OnBoard(f + df, r - 1)) PawnAttackMask[1][sq] |= SquareBit(SquareAt(f + df, r - 1));
        }
    }
    for (int a = 1; a <= 64; ++a) {
        for (int b = 1; b <= 64; ++b) {
            BetweenMask[a][b] = LineMask[a][b] = 0;
            const int d = DirectionTable[a][b];
            if (!IsLine(d)) continue;
            BetweenMask[a][b] = RayMask[a][d] & ~RayMask[b][d] & ~SquareBit(b);
            LineMask[a][b] = RayMask[a][d] | RayMask[a][Opposite(d)] | SquareBit(a);
        }
    }
}

// Two 32-bit outputs a, b give (b << 32 | a) with bit 63 cleared, reduced mod 2^63 - 1.
uint64_t Draw63(std::mt19937& twister) {
    // Separate statements fix which output becomes the low word; inside one expression the order
    // would be unspecified and the keys could differ between compilers.
    const uint64_t a = twister();
    const uint64_t b = twister();
    uint64_t r = ((b << 32) | a) & 0x7fffffffffffffffULL;
    if (r == 0x7fffffffffffffffULL) r = 0;
    return r;
}

// Each part is at most 2^63 - 2, so the sum cannot wrap.
uint64_t DrawKey(std::mt19937& twister) {
    const uint64_t first = Draw63(twister);
    return first + Draw63(twister);
}

// The fixed seed and sequence repeat the same keys in every run; inserting or moving a draw
// changes the keys that follow.
void DrawKeys() {
    std::mt19937 twister(0);
    for (int slot = 1; slot <= 32; ++slot) {
        for (int sq = 1; sq <= 64; ++sq) PieceKeys[slot][sq] = DrawKey(twister);
    }
    NullMoveKey = DrawKey(twister);
    BlackMovedKey = DrawKey(twister);
    WhiteMovedKey = DrawKey(twister);
    CastleKeyWhiteKingSide = DrawKey(twister);
    CastleKeyWhiteQueenSide = DrawKey(twister);
    CastleKeyBlackKingSide = DrawKey(twister);
    CastleKeyBlackQueenSide = DrawKey(twister);
}

}  // namespace

void InitBoardTables() {
    BuildRays();
    BuildMasks();
    InitSliderAttacks();
    DrawKeys();
}

}  // namespace position
