#include "position/attacks.h"

#include "position/bitboards.h"
#include "position/move_effect.h"
#include "position/tables.h"

namespace position {

bool KingAttacked(int side) {
    return AttackersOf(KingSquare(side), side ^ 1, Occupied()) != 0;
}

bool LeavesKingAttacked(int side, int slot, int origin, int destination) {
    const uint64_t fromBit = SquareBit(origin), toBit = SquareBit(destination);
    const int kingSlot = KingSlot(side);
    const int moverKind = Current().pieceTable[slot].kind;

    if (InCheckAtPly[position::PlyRow()] || moverKind == King) {
        // Full test: play the man over on the masks, look, and put everything back.
        const int captured = Current().board[destination];
        const int moverSide = SlotSide(slot);
        if (captured) ToggleMan(Current().now.colourMask, Current().now.kindMask, SlotSide(captured), Current().pieceTable[captured].kind, toBit);
        ToggleMan(Current().now.colourMask, Current().now.kindMask, moverSide, moverKind, fromBit | toBit);
        const int kingSquare = slot == kingSlot ? destination : Current().pieceTable[kingSlot].square;
        const bool attacked = AttackersOf(kingSquare, side ^ 1, Occupied()) != 0;
        ToggleMan(Current().now.colourMask, Current().now.kindMask, moverSide, moverKind, fromBit | toBit);
        if (captured) ToggleMan(Current().now.colourMask, Current().now.kindMask, SlotSide(captured), Current().pieceTable[captured].kind, toBit);
        return attacked;
    }

    // Shortcut: only the line from the king through the vacated square can open.
    const int king = Current().pieceTable[kingSlot].square;
    const int d = DirectionTable[king][origin];
    if (!IsLine(d)) return false;
    const uint64_t occupied = (Occupied() & ~fromBit) | toBit;
    const uint64_t blockers = RayMask[king][d] & occupied;
    if (!blockers) return false;
    const int first = NearestOnRay(d, blockers);
    const int occupant = first == destination ? slot : Current().board[first];
    if (SlotSide(occupant) == side) return false;
    return SlidesAlong(Current().pieceTable[occupant].kind, d);
}

namespace {

// The man on the first occupied square from `king` in Direction d, 0 if none.
inline int FirstManOnRay(int king, int d) {
    const uint64_t blockers = RayMask[king][d] & Occupied();
    if (!blockers) return 0;
    return Current().board[NearestOnRay(d, blockers)];
}

// A man of `enemy` that attacks along Direction d.
inline bool SliderChecks(int slot, int enemy, int d) {
    return slot != 0 && SlotSide(slot) == enemy && SlidesAlong(Current().pieceTable[slot].kind, d);
}

}  // namespace

bool GivesCheck(int from, int to) {
    const int side = SideToMove();
    const int enemy = side ^ 1;
    const int king = KingSquare(side);

    // A line opened through the square the man left.
    int d = DirectionTable[king][from];
    if (IsLine(d) && SliderChecks(FirstManOnRay(king, d), enemy, d)) return true;

    d = DirectionTable[king][to];
    if (d == NoDirection) return false;
    if (d == KnightJump) return (KnightMask[king] & Current().now.kindMask[Knight] & Current().now.colourMask[enemy]) != 0;
    const int slot = FirstManOnRay(king, d);
    if (SliderChecks(slot, enemy, d)) return true;
    if (slot == 0 || SlotSide(slot) != enemy || Current().pieceTable[slot].kind != Pawn) return false;
    // An enemy pawn next to the king's file, on the diagonals it attacks from.
    const int fileGap = FileOfSquare[Current().pieceTable[slot].square] - FileOfSquare[king];
    if (fileGap != 1 && fileGap != -1) return false;
    return side == 0 ? (d == NorthWest || d == NorthEast) : (d == SouthEast || d == SouthWest);
}

}  // namespace position
