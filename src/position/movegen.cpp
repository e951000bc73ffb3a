#include "position/movegen.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "position/attacks.h"
#include "position/bitboards.h"
#include "position/invariants.h"
#include "position/legality.h"
#include "position/moves.h"
#include "position/state.h"
#include "position/tables.h"

namespace position {

namespace {

inline bool Allowed(const Legality& L, int from, int to) {
    const uint64_t t = SquareBit(to);
    if (!(L.target & t)) return false;
    if (L.pinned & SquareBit(from)) return (LineMask[L.king][from] & t) != 0;
    return true;
}

// Writes each move as one 8-byte store: slot, destination, promotion, a zero pad and
// a zero score, the last two bytes spilling onto the next entry, which the next move
// overwrites or nothing reads (past the count; the list's tail padding behind the
// last entry).
struct Emitter {
    Move* moves;
    int count;
    static_assert(sizeof(Move) == 6 && offsetof(Move, score) == 4, "the store's layout");
    static_assert(sizeof(MoveList) >= offsetof(MoveList, moves) + sizeof(Move) * (MaxMoves + 1) + 2,
                  "room for the last entry's spill");
    inline void Store(uint64_t word) { std::memcpy(&moves[++count], &word, sizeof word); }
    static inline uint64_t Word(int slot, int to, uint8_t promo) {
        return uint64_t(slot) | uint64_t(to) << 8 | uint64_t(promo) << 16;
    }
    inline void Add(int slot, int to) { Store(Word(slot, to, NoPromotion)); }
    // Writes the move and counts it only when `keep` (0 or 1): no branch on data the
    // predictor cannot learn. `to` may then be off the board; the entry is not counted.
    inline void AddIf(int slot, int to, uint64_t keep) {
        const uint64_t word = Word(slot, uint8_t(to), NoPromotion);
        std::memcpy(&moves[count + 1], &word, sizeof word);
        count += static_cast<int>(keep);
    }
    inline void AddPromotions(int slot, int to) {
        for (int promo = Knight; promo <= Queen; ++promo) Store(Word(slot, to, uint8_t(promo)));
    }
};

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

inline void KingMoves(const MaskPosition& p, const Legality& L, Emitter& out, int slot, int q) {
    // The safe steps as a mask, then emitted in direction order.
    uint64_t safe = 0;
    for (uint64_t b = KingMask[q] & L.usable & ~L.stepAttacks; b; b &= b - 1)
        if (KingMayGo(L, FirstSquare(b))) safe |= b & -b;
    if (safe) {
        const uint64_t around = Around(safe, q);
        for (const int delta : KingStepOrder) out.AddIf(slot, q + delta, StepIn(around, delta));
    }
    if (InCheckAtPly[Ply]) return;
    if (KingSideCastleOpen(p, L)) out.Add(slot, KingSideCastling(L.us).kingTo);
    if (QueenSideCastleOpen(p, L)) out.Add(slot, QueenSideCastling(L.us).kingTo);
}

template <int us>
void Generate(const MaskPosition& p, const Legality& L) {
    TORVANELL_CHECK((InCheckAtPly[Ply] != 0) == (L.checkers != 0), "InCheckAtPly set before GenerateMoves");
    Emitter out{MoveLists[Ply].moves, 0};
    constexpr int first = RoleSlot(us, FirstPawnSlot);
    // In double check only the king may move, and it is the side's last slot.
    const int firstSlot = L.target ? first : RoleSlot(us, WhiteKingSlot);
    for (int slot = firstSlot; slot < first + 16; ++slot) {
        const int q = PieceTable[slot].square;
        if (q < 1) continue;
        switch (PieceTable[slot].kind) {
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
            case King: KingMoves(p, L, out, slot, q); break;
            default: break;
        }
    }
    MoveLists[Ply].count = out.count;
}

// ---- captures -----------------------------------------------------------------------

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
    const uint64_t pawns = KindMask[Pawn] & own;
    for (uint64_t b = pawns & (PawnAttackersOf<us>(victims) | SeventhRank<us>); b; b &= b - 1) {
        const int q = FirstSquare(b);
        t.Mark(Board[q] - first, PawnAttackMask[us][q] & victims);
    }
    for (uint64_t b = KindMask[Knight] & own; b; b &= b - 1) {
        const int q = FirstSquare(b);
        if (const uint64_t hits = KnightMask[q] & victims) t.Mark(Board[q] - first, hits);
    }
    for (uint64_t b = KindMask[Bishop] & own; b; b &= b - 1) {
        const int q = FirstSquare(b);
        if (const uint64_t hits = BishopAttacks(q, L.occupied) & victims) t.Mark(Board[q] - first, hits);
    }
    for (uint64_t b = KindMask[Rook] & own; b; b &= b - 1) {
        const int q = FirstSquare(b);
        if (const uint64_t hits = RookAttacks(q, L.occupied) & victims) t.Mark(Board[q] - first, hits);
    }
    for (uint64_t b = KindMask[Queen] & own; b; b &= b - 1) {
        const int q = FirstSquare(b);
        const uint64_t hits = (RookAttacks(q, L.occupied) | BishopAttacks(q, L.occupied)) & victims;
        if (hits) t.Mark(Board[q] - first, hits);
    }
    if (const uint64_t hits = KingMask[L.king] & victims) t.Mark(Board[L.king] - first, hits);
}

template <int us>
void Captures(const MaskPosition& p) {
    Legality L;
    PrepareSides<us>(p, L);
    // Most men have nothing to take: the masks find those that do, and only their
    // slots are walked, from the highest down. Checks and pins matter only then.
    Takers takers;
    FindTakers<us>(L, Victims(L), takers);
    MoveLists[Ply].count = 0;
    if (!takers.slots) return;
    PrepareChecks<us, false>(L);
    Emitter out{MoveLists[Ply].moves, 0};
    constexpr int first = RoleSlot(us, FirstPawnSlot);
    while (takers.slots) {
        const int index = 31 - std::countl_zero(takers.slots);
        takers.slots ^= uint32_t{1} << index;
        const int slot = first + index;
        const int q = PieceTable[slot].square;
        const uint64_t hits = takers.hits[index];
        switch (PieceTable[slot].kind) {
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
                if (promotes && Board[one] == 0 && Allowed(L, q, one)) out.AddPromotions(slot, one);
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
    MoveLists[Ply].count = out.count;
}

}  // namespace

MoveList& GenerateMoves() {
    const MaskPosition p = CurrentMasks();
    if (SideToMove() == 0) Generate<0>(p, Prepare<0>(p));
    else Generate<1>(p, Prepare<1>(p));
    return MoveLists[Ply];
}

MoveList& GenerateCaptures() {
    const MaskPosition p = CurrentMasks();
    if (SideToMove() == 0) Captures<0>(p);
    else Captures<1>(p);
    return MoveLists[Ply];
}

MoveList& GenerateLegalMoves() {
    InCheckAtPly[Ply] = KingAttacked(SideToMove());
    return GenerateMoves();
}

bool IsLegalMove(int from, int to, int promotion) {
    const MoveList& list = GenerateLegalMoves();
    const uint8_t wanted = promotion >= Knight && promotion <= Queen ? static_cast<uint8_t>(promotion) : NoPromotion;
    for (int i = 1; i <= list.count; ++i) {
        const Move& m = list.moves[i];
        if (m.to == to && m.promo == wanted && PieceTable[m.slot].square == from) return true;
    }
    return false;
}

}  // namespace position
