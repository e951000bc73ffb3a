#include "position/invariants.h"

#include <cstdio>
#include <cstdlib>

#include "position/bitboards.h"
#include "position/state.h"

namespace position {

namespace {

// The men's records against each other; `material` and `count` come out for the
// caller to compare with the running totals.
bool MenAgree(int count[2], int& material) {
    uint64_t colour[2] = {0, 0}, kind[7] = {};
    count[0] = count[1] = 0;
    material = 0;
    for (int slot = 1; slot <= 32; ++slot) {
        const PieceRecord& man = Current().pieceTable[slot];
        if (man.square == NoSquare) continue;
        if (man.square < 1 || man.square > 64 || man.kind < Pawn || man.kind > King) return false;
        if (Current().board[man.square] != slot || man.value != PieceValue[man.kind]) return false;
        const int side = SlotSide(slot);
        colour[side] |= SquareBit(man.square);
        kind[man.kind] |= SquareBit(man.square);
        ++count[side];
        material += side == 0 ? man.value : -man.value;
    }
    for (int square = 1; square <= 64; ++square) {
        const int slot = Current().board[square];
        if (slot != 0 && (slot > 32 || Current().pieceTable[slot].square != square)) return false;
    }
    for (int k = Pawn; k <= King; ++k) {
        if (kind[k] != Current().now.kindMask[k]) return false;
    }
    return KingSquare(0) >= 1 && KingSquare(1) >= 1 && colour[0] == Current().now.colourMask[0] && colour[1] == Current().now.colourMask[1];
}

void Report(bool ok, const char* after) {
    if (ok) return;
    std::fprintf(stderr, "torvanell: inconsistent position after %s at ply %d\n", after, Current().ply);
    std::abort();
}

}  // namespace

bool MenOk() {
    int count[2], material;
    return MenAgree(count, material);
}

bool PositionOk() {
    int count[2], material;
    return MenAgree(count, material) && count[0] == Current().now.whiteCount && count[1] == Current().now.blackCount &&
           material == Current().now.material && KeyHistory[position::PlyRow()] == Current().positionKey && PawnKeyHistory[position::PlyRow()] == Current().pawnKey;
}

void CheckPositionOk(const char* after) { Report(PositionOk(), after); }

void CheckMenOk(const char* after) { Report(MenOk(), after); }

void CheckCondition(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "torvanell: broken precondition: %s (ply %d)\n", what, Current().ply);
    std::abort();
}

}  // namespace position
