#include "search/gives_check.h"

#include <cstdint>

#include "position/bitboards.h"
#include "position/state.h"
#include "position/tables.h"

namespace search {

using position::Board;
using position::PieceTable;

namespace {

// The man on the first occupied square from `king` in direction d (1..8), 0 if none.
inline int FirstManOnRay(int king, int d) {
    const uint64_t blockers = position::RayMask[king][d] & position::Occupied();
    if (!blockers) return 0;
    return Board[position::NearestOnRay(d, blockers)];
}

// A man of `enemy` that attacks along direction d.
inline bool SliderChecks(int slot, int enemy, int d) {
    return slot != 0 && position::SlotSide(slot) == enemy && position::SlidesAlong(PieceTable[slot].kind, d);
}

}  // namespace

bool GivesCheck(int from, int to) {
    const int side = position::SideToMove();
    const int enemy = side ^ 1;
    const int king = position::KingSquare(side);

    // A line opened through the square the man left.
    int d = position::DirectionTable[king][from];
    if (d >= 1 && d <= 8 && SliderChecks(FirstManOnRay(king, d), enemy, d)) return true;

    d = position::DirectionTable[king][to];
    if (d == 0) return false;
    if (d == 9) {
        return (position::KnightMask[king] & position::KindMask[position::Knight] &
                position::ColourMask[enemy]) != 0;
    }
    const int slot = FirstManOnRay(king, d);
    if (SliderChecks(slot, enemy, d)) return true;
    if (slot == 0 || position::SlotSide(slot) != enemy || PieceTable[slot].kind != position::Pawn)
        return false;
    // An enemy pawn next to the king's file, on the diagonals it attacks from.
    const int fileGap = position::FileOfSquare[PieceTable[slot].square] - position::FileOfSquare[king];
    if (fileGap != 1 && fileGap != -1) return false;
    return side == 0 ? (d == 6 || d == 8) : (d == 2 || d == 4);
}

}  // namespace search
