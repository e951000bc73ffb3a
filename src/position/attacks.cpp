/*
 * Answers whether a king stands attacked, and whether a move would leave it so, from the occupancy
 * masks and the piece table. In check or for a king move, the move is played on the shared masks,
 * tested with AttackersOf and undone before returning. Otherwise only one ray from the king is
 * searched, and nothing is written.
 */
#include "position/attacks.h"

#include "position/bitboards.h"

namespace position {

bool KingAttacked(int side) {
    return AttackersOf(KingSquare(side), side ^ 1, Occupied()) != 0;
}

bool LeavesKingAttacked(int side, int slot, int origin, int destination) {
    const uint64_t fromBit = SquareBit(origin), toBit = SquareBit(destination);
    const int kingSlot = KingSlot(side);
    const int moverKind = PieceTable[slot].kind;

    if (InCheckAtPly[Ply] || moverKind == King) {
        // Full test: play the man over on the masks, look, and put everything back.
        const int captured = Board[destination];
        const int moverSide = SlotSide(slot);
        // A captured man's bits must go too, or a checker taken here would still count as an
        // attacker.
        if (captured) {
            ColourMask[SlotSide(captured)] ^= toBit;
            KindMask[PieceTable[captured].kind] ^= toBit;
        }
        ColourMask[moverSide] ^= fromBit | toBit;
        KindMask[moverKind] ^= fromBit | toBit;
        const int kingSquare = slot == kingSlot ? destination : PieceTable[kingSlot].square;
        const bool attacked = AttackersOf(kingSquare, side ^ 1, Occupied()) != 0;
        // XOR with the same bits undoes itself, so repeating the toggles restores the masks.
        ColourMask[moverSide] ^= fromBit | toBit;
        KindMask[moverKind] ^= fromBit | toBit;
        if (captured) {
            ColourMask[SlotSide(captured)] ^= toBit;
            KindMask[PieceTable[captured].kind] ^= toBit;
        }
        return attacked;
    }

    // Shortcut: only the line from the king through the vacated square can open.
    const int king = PieceTable[kingSlot].square;
    const int d = DirectionTable[king][origin];
    if (d == 0 || d == 9) return false;
    const uint64_t occupied = (Occupied() & ~fromBit) | toBit;
    const uint64_t blockers = RayMask[king][d] & occupied;
    if (!blockers) return false;
    const int first = NearestOnRay(d, blockers);
    // Board still shows the position before the move, so a blocker on the destination is read as
    // the moving man.
    const int occupant = first == destination ? slot : Board[first];
    if (SlotSide(occupant) == side) return false;
    return SlidesAlong(PieceTable[occupant].kind, d);
}

}  // namespace position
