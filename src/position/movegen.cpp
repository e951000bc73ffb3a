#include "position/movegen.h"

#include <array>
#include <bit>

#include "position/attacks.h"
#include "position/bitboards.h"
#include "position/invariants.h"
#include "position/legality.h"
#include "position/move_emitter.h"
#include "position/moves.h"
#include "position/state.h"
#include "position/tables.h"

namespace position {

namespace {

// A slider's legal targets: its attacks on usable squares that meet any check, kept
// on the line to the king when the man is pinned.
inline uint64_t SliderTargets(const Legality& L, int q, uint64_t attacks) {
    uint64_t targets = attacks & L.target;
    if (L.pinned & SquareBit(q)) targets &= LineMask[L.king][q];
    return targets;
}

// The targets along Direction d, nearest first: the order of a walk along the ray.
template <Direction d>
inline void RayMoves(Emitter& out, int slot, int q, uint64_t targets) {
    for (uint64_t bits = targets & RayMask[q][d]; bits;) {
        const int to = IsRising(d) ? FirstSquare(bits) : LastSquare(bits);
        bits ^= SquareBit(to);
        out.Add(slot, to);
    }
}

// Whether the step of `delta` from `q` is in `mask`, given `around` = mask rotated so
// that q is bit 0: a step of delta lands on bit delta mod 64, and the few steps one
// man takes land on distinct bits.
inline uint64_t Around(uint64_t mask, int q) { return std::rotr(mask, q - 1); }
inline uint64_t StepIn(uint64_t around, int delta) { return (around >> (delta & 63)) & 1; }

// Every move of the pawn in `slot` on `q`, in the order push, double push, capture
// towards the a-file, towards the h-file, en passant onto `ep` (NoSquare: none).
template <int us>
inline void PawnMoves(const Legality& L, Emitter& out, int slot, int q, int ep) {
    constexpr int push = ForwardStep<us>;
    constexpr int towardA = TowardAStep<us>, towardH = TowardHStep<us>;
    const uint64_t empty = ~L.occupied;
    const uint64_t bit = SquareBit(q);
    const uint64_t one = Forward<us>(bit) & empty;
    const uint64_t two = Forward<us>(one & DoubleStepRank<us>) & empty;
    uint64_t allowed = L.target;
    if (L.pinned & bit) allowed &= LineMask[L.king][q];
    const uint64_t around = Around((one | two | (PawnAttackMask[us][q] & L.enemy)) & allowed, q);
    const bool promotes = us == 0 ? q >= A7 : q <= H2;
    if (promotes) {
        if (StepIn(around, push)) out.AddPromotions(slot, q + push);
        if (StepIn(around, towardA)) out.AddPromotions(slot, q + towardA);
        if (StepIn(around, towardH)) out.AddPromotions(slot, q + towardH);
    } else {
        out.AddIf(slot, q + push, StepIn(around, push));
        out.AddIf(slot, q + 2 * push, StepIn(around, 2 * push));
        out.AddIf(slot, q + towardA, StepIn(around, towardA));
        out.AddIf(slot, q + towardH, StepIn(around, towardH));
    }
    if (TakesEnPassant(us, q, ep) && EnPassantLegal(L, q, ep)) out.Add(slot, ep);
}

// A knight's jumps in the order of its geometry table.
constexpr int KnightJumpOrder[8] = {-17, -10, 6, 15, 17, 10, -6, -15};

// The king's steps in Direction order, East to NorthEast.
constexpr auto KingStepOrder = [] {
    std::array<int, 8> steps{};
    for (int d = East; d <= NorthEast; ++d) steps[d - East] = DirectionStep[d];
    return steps;
}();

template <int us, bool chess960>
inline void Castlings(const MaskPosition& p, const Legality& L, Emitter& out, int slot) {
    // Spelt out, not a loop: the standard squares fold into the tests.
    const CastlingSquares& kingSide = RulesOf<us, chess960>(KingSide);
    const CastlingSquares& queenSide = RulesOf<us, chess960>(QueenSide);
    if (CastleOpen(p, L, kingSide)) out.Add(slot, kingSide.moveTo);
    if (CastleOpen(p, L, queenSide)) out.Add(slot, queenSide.moveTo);
}

template <int us, bool chess960>
inline void KingMoves(const MaskPosition& p, const Legality& L, Emitter& out, int slot, int q) {
    // The safe steps as a mask, then emitted in direction order.
    uint64_t safe = 0;
    for (uint64_t b = KingMask[q] & L.usable & ~L.stepAttacks; b; b &= b - 1)
        if (KingMayGo(L, FirstSquare(b))) safe |= b & -b;
    if (safe) {
        const uint64_t around = Around(safe, q);
        for (const int delta : KingStepOrder) out.AddIf(slot, q + delta, StepIn(around, delta));
    }
    if (InCheckAtPly[position::PlyRow()]) return;
    Castlings<us, chess960>(p, L, out, slot);
}

// With `chess960` the castlings are the position's own; each kind of game gets its
// own copy of the generator.
template <int us, bool chess960>
void Generate(const MaskPosition& p, const Legality& L) {
    TORVANELL_CHECK((InCheckAtPly[position::PlyRow()] != 0) == (L.checkers != 0), "InCheckAtPly set before GenerateMoves");
    Emitter out{MoveLists[position::PlyRow()].moves, 0};
    constexpr int first = RoleSlot(us, FirstPawnSlot);
    // In double check only the king may move, and it is the side's last slot.
    const int firstSlot = L.target ? first : RoleSlot(us, WhiteKingSlot);
    for (int slot = firstSlot; slot < first + 16; ++slot) {
        const int q = Current().pieceTable[slot].square;
        if (q < 1) continue;
        switch (Current().pieceTable[slot].kind) {
            case Pawn: PawnMoves<us>(L, out, slot, q, p.enPassant); break;
            case Knight: {
                // A pinned knight never lands on its line, so it has no move.
                if ((L.pinned & SquareBit(q)) || !(KnightMask[q] & L.target)) break;
                const uint64_t around = Around(KnightMask[q] & L.target, q);
                for (const int delta : KnightJumpOrder) out.AddIf(slot, q + delta, StepIn(around, delta));
                break;
            }
            case Bishop: {
                const uint64_t targets = SliderTargets(L, q, BishopAttacks(q, L.occupied));
                if (!targets) break;
                RayMoves<NorthEast>(out, slot, q, targets); RayMoves<SouthEast>(out, slot, q, targets);
                RayMoves<SouthWest>(out, slot, q, targets); RayMoves<NorthWest>(out, slot, q, targets);
                break;
            }
            case Rook: {
                const uint64_t targets = SliderTargets(L, q, RookAttacks(q, L.occupied));
                if (!targets) break;
                RayMoves<West>(out, slot, q, targets); RayMoves<East>(out, slot, q, targets);
                RayMoves<North>(out, slot, q, targets); RayMoves<South>(out, slot, q, targets);
                break;
            }
            case Queen: {
                const uint64_t targets =
                    SliderTargets(L, q, BishopAttacks(q, L.occupied) | RookAttacks(q, L.occupied));
                if (!targets) break;
                RayMoves<East>(out, slot, q, targets); RayMoves<SouthEast>(out, slot, q, targets);
                RayMoves<South>(out, slot, q, targets); RayMoves<SouthWest>(out, slot, q, targets);
                RayMoves<West>(out, slot, q, targets); RayMoves<NorthWest>(out, slot, q, targets);
                RayMoves<North>(out, slot, q, targets); RayMoves<NorthEast>(out, slot, q, targets);
                break;
            }
            case King: KingMoves<us, chess960>(p, L, out, slot, q); break;
            default: break;
        }
    }
    MoveLists[position::PlyRow()].count = out.count;
}

}  // namespace

MoveList& GenerateMoves() {
    const MaskPosition p = CurrentMasks();
    if (Chess960Castling) {
        if (SideToMove() == 0) Generate<0, true>(p, Prepare<0>(p));
        else Generate<1, true>(p, Prepare<1>(p));
    } else if (SideToMove() == 0) {
        Generate<0, false>(p, Prepare<0>(p));
    } else {
        Generate<1, false>(p, Prepare<1>(p));
    }
    return MoveLists[position::PlyRow()];
}

MoveList& GenerateLegalMoves() {
    InCheckAtPly[position::PlyRow()] = KingAttacked(SideToMove());
    return GenerateMoves();
}

bool IsLegalMove(int from, int to, int promotion) {
    const MoveList& list = GenerateLegalMoves();
    const uint8_t wanted = promotion >= Knight && promotion <= Queen ? static_cast<uint8_t>(promotion) : NoPromotion;
    for (int i = 1; i <= list.count; ++i) {
        const Move& m = list.moves[i];
        if (m.to == to && m.promo == wanted && Current().pieceTable[m.slot].square == from) return true;
    }
    return false;
}

}  // namespace position
