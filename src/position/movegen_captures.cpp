// The captures and promotions that quiescence searches.
#include <bit>

#include "position/bitboards.h"
#include "position/legality.h"
#include "position/move_emitter.h"
#include "position/movegen.h"
#include "position/state.h"
#include "position/tables.h"

namespace position {

namespace {

// Captures towards the a-file, then the h-file, onto men in `victims` (Allowed
// keeps the enemy king out); four promotions each on the last rank.
template <int us>
inline void PawnCaptures(const Legality& L, Emitter& out, int slot, int q, uint64_t victims) {
    const int towardA = q + TowardAStep<us>;
    const int towardH = q + TowardHStep<us>;
    const bool promotes = us == 0 ? q >= A7 : q <= H2;
    auto take = [&](int to) {
        if (!(victims & SquareBit(to)) || !Allowed(L, q, to)) return;
        if (promotes) out.AddPromotions(slot, to);
        else out.Add(slot, to);
    };
    if (FileOfSquare[q] > 1) take(towardA);
    if (FileOfSquare[q] < 8) take(towardH);
}

// A capture target holds an enemy man worth more than 50: any but the king.
inline uint64_t Victims(const Legality& L) { return L.enemy & ~L.enemyKing; }

// The one capture along Direction d among a slider's `hits`, if legal.
template <Direction d>
inline void SliderCapture(const Legality& L, Emitter& out, int slot, int q, uint64_t hits) {
    const uint64_t hit = hits & RayMask[q][d];
    if (hit && Allowed(L, q, FirstSquare(hit))) out.Add(slot, FirstSquare(hit));
}

// A slider's captures, its lines in the order of RookDirections or BishopDirections.
inline void RookCaptures(const Legality& L, Emitter& out, int slot, int q, uint64_t hits) {
    SliderCapture<West>(L, out, slot, q, hits); SliderCapture<East>(L, out, slot, q, hits);
    SliderCapture<North>(L, out, slot, q, hits); SliderCapture<South>(L, out, slot, q, hits);
}
inline void BishopCaptures(const Legality& L, Emitter& out, int slot, int q, uint64_t hits) {
    SliderCapture<NorthEast>(L, out, slot, q, hits); SliderCapture<SouthEast>(L, out, slot, q, hits);
    SliderCapture<SouthWest>(L, out, slot, q, hits); SliderCapture<NorthWest>(L, out, slot, q, hits);
}

// Steps from `q` (knight jumps or king steps) in table order, kept when in `hits`.
inline void StepCaptures(const Legality& L, Emitter& out, int slot, int q, uint64_t hits, bool king) {
    for (int d = king ? East : KnightJump; d <= (king ? NorthEast : KnightJump); ++d) {
        const Ray& ray = RayTable[q][d];
        for (int i = 0; i < (king ? (ray.count > 0) : ray.count); ++i) {
            const int to = ray.squares[i];
            if (!(hits & SquareBit(to))) continue;
            if (king ? KingMayGo(L, to) : Allowed(L, q, to)) out.Add(slot, to);
        }
    }
}

// Who has something to take, found from the masks: per slot of the side (0..15
// from its first slot) what it hits, and one bit per slot in `takers`.
struct Takers {
    uint32_t slots = 0;
    uint64_t hits[16];
    inline void Mark(int index, uint64_t targets) {
        slots |= uint32_t{1} << index;
        hits[index] = targets;
    }
};

template <int us>
inline void FindTakers(const Legality& L, uint64_t victims, Takers& t) {
    constexpr int first = RoleSlot(us, FirstPawnSlot);
    const uint64_t own = L.own;
    // Pawns that attack a victim (the squares they would take from), and those about
    // to promote; the slot's own step lists what they do.
    const uint64_t pawns = Current().now.kindMask[Pawn] & own;
    for (uint64_t b = pawns & (PawnAttackersOf<us>(victims) | SeventhRank<us>); b; b &= b - 1) {
        const int q = FirstSquare(b);
        t.Mark(Current().board[q] - first, PawnAttackMask[us][q] & victims);
    }
    for (uint64_t b = Current().now.kindMask[Knight] & own; b; b &= b - 1) {
        const int q = FirstSquare(b);
        if (const uint64_t hits = KnightMask[q] & victims) t.Mark(Current().board[q] - first, hits);
    }
    for (uint64_t b = Current().now.kindMask[Bishop] & own; b; b &= b - 1) {
        const int q = FirstSquare(b);
        if (const uint64_t hits = BishopAttacks(q, L.occupied) & victims) t.Mark(Current().board[q] - first, hits);
    }
    for (uint64_t b = Current().now.kindMask[Rook] & own; b; b &= b - 1) {
        const int q = FirstSquare(b);
        if (const uint64_t hits = RookAttacks(q, L.occupied) & victims) t.Mark(Current().board[q] - first, hits);
    }
    for (uint64_t b = Current().now.kindMask[Queen] & own; b; b &= b - 1) {
        const int q = FirstSquare(b);
        const uint64_t hits = (RookAttacks(q, L.occupied) | BishopAttacks(q, L.occupied)) & victims;
        if (hits) t.Mark(Current().board[q] - first, hits);
    }
    if (const uint64_t hits = KingMask[L.king] & victims) t.Mark(Current().board[L.king] - first, hits);
}

template <int us>
void Captures(const MaskPosition& p) {
    Legality L;
    PrepareSides<us>(p, L);
    // Most men have nothing to take: the masks find those that do, and only their
    // slots are walked, from the highest down. Checks and pins matter only then.
    Takers takers;
    FindTakers<us>(L, Victims(L), takers);
    MoveLists[position::PlyRow()].count = 0;
    if (!takers.slots) return;
    PrepareChecks<us, false>(L);
    Emitter out{MoveLists[position::PlyRow()].moves, 0};
    constexpr int first = RoleSlot(us, FirstPawnSlot);
    while (takers.slots) {
        const int index = 31 - std::countl_zero(takers.slots);
        takers.slots ^= uint32_t{1} << index;
        const int slot = first + index;
        const int q = Current().pieceTable[slot].square;
        const uint64_t hits = takers.hits[index];
        switch (Current().pieceTable[slot].kind) {
            case Rook: RookCaptures(L, out, slot, q, hits); break;
            case Bishop: BishopCaptures(L, out, slot, q, hits); break;
            case Queen:
                RookCaptures(L, out, slot, q, hits);
                BishopCaptures(L, out, slot, q, hits);
                break;
            case Knight: StepCaptures(L, out, slot, q, hits, false); break;
            case Pawn: {
                const int one = q + ForwardStep<us>;
                const bool promotes = us == 0 ? one >= A8 : one <= H1;
                if (promotes && Current().board[one] == 0 && Allowed(L, q, one)) out.AddPromotions(slot, one);
                if (hits) PawnCaptures<us>(L, out, slot, q, hits);
                break;
            }
            case King:
                // The king's safety tests need the squares the enemy's steppers attack.
                FindStepAttacks<us>(L);
                StepCaptures(L, out, slot, q, hits, true);
                break;
            default: break;
        }
    }
    MoveLists[position::PlyRow()].count = out.count;
}

}  // namespace

MoveList& GenerateCaptures() {
    const MaskPosition p = CurrentMasks();
    if (SideToMove() == 0) Captures<0>(p);
    else Captures<1>(p);
    return MoveLists[position::PlyRow()];
}

}  // namespace position
