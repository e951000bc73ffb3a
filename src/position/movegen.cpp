#include "position/movegen.h"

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

struct Emitter {
    Move* moves;
    int count;
    inline void Add(int slot, int to, int promo) { moves[++count] = NewMove(slot, to, promo); }
    inline void AddPromotions(int slot, int to) {
        for (int promo = Knight; promo <= Queen; ++promo) Add(slot, to, promo);
    }
};

// A slider's legal targets: its attacks on usable squares that meet any check, kept
// on the line to the king when the man is pinned.
inline uint64_t SliderTargets(const Legality& L, int q, uint64_t attacks) {
    uint64_t targets = attacks & L.target;
    if (L.pinned & SquareBit(q)) targets &= LineMask[L.king][q];
    return targets;
}

// The targets along direction d, nearest first: the order of a walk along the ray.
template <int d>
inline void RayMoves(Emitter& out, int slot, int q, uint64_t targets) {
    constexpr bool rising = d == 1 || d == 6 || d == 7 || d == 8;
    for (uint64_t bits = targets & RayMask[q][d]; bits;) {
        const int to = rising ? FirstSquare(bits) : LastSquare(bits);
        bits ^= SquareBit(to);
        out.Add(slot, to, -1);
    }
}

// Captures towards the a-file, then the h-file, onto men in `victims` (Allowed
// keeps the enemy king out); four promotions each on the last rank.
template <int us>
inline void PawnCaptures(const Legality& L, Emitter& out, int slot, int q, uint64_t victims) {
    const int towardA = us == 0 ? q + 7 : q - 9;
    const int towardH = us == 0 ? q + 9 : q - 7;
    const bool promotes = us == 0 ? q > 48 : q < 17;
    auto take = [&](int to) {
        if (!(victims & SquareBit(to)) || !Allowed(L, q, to)) return;
        if (promotes) out.AddPromotions(slot, to);
        else out.Add(slot, to, -1);
    };
    if (FileOfSquare[q] > 1) take(towardA);
    if (FileOfSquare[q] < 8) take(towardH);
}

// Every move of the pawn in `slot` on `q`; en passant onto `ep` (NoSquare: none).
template <int us>
inline void PawnMoves(const Legality& L, Emitter& out, int slot, int q, int ep) {
    constexpr int push = us == 0 ? 8 : -8;
    const int one = q + push;
    if (Board[one] == 0) {
        const bool last = us == 0 ? one > 56 : one < 9;
        if (Allowed(L, q, one)) {
            if (last) out.AddPromotions(slot, one);
            else out.Add(slot, one, -1);
        }
        const bool second = us == 0 ? q < 17 : q > 48;
        if (second && Board[one + push] == 0 && Allowed(L, q, one + push)) out.Add(slot, one + push, -1);
    }
    PawnCaptures<us>(L, out, slot, q, L.enemy);
    if (TakesEnPassant(us, q, ep) && EnPassantLegal(L, q, ep)) out.Add(slot, ep, -1);
}

inline void KingMoves(const MaskPosition& p, const Legality& L, Emitter& out, int slot, int q) {
    for (int d = 1; d <= 8; ++d) {
        if (RayTable[q][d].count == 0) continue;
        const int to = RayTable[q][d].squares[0];
        if ((L.usable & SquareBit(to)) && KingMayGo(L, to)) out.Add(slot, to, -1);
    }
    if (InCheckAtPly[Ply]) return;
    if (KingSideCastleOpen(p, L)) out.Add(slot, KingHome(L.us) + 2, -1);
    if (QueenSideCastleOpen(p, L)) out.Add(slot, KingHome(L.us) - 2, -1);
}

template <int us>
void Generate(const MaskPosition& p, const Legality& L) {
    TORVANELL_CHECK((InCheckAtPly[Ply] != 0) == (L.checkers != 0), "InCheckAtPly set before GenerateMoves");
    Emitter out{MoveLists[Ply].moves, 0};
    constexpr int first = us == 0 ? 1 : 17;
    // In double check only the king may move, and it is the side's last slot.
    const int firstSlot = L.target ? first : first + 15;
    for (int slot = firstSlot; slot < first + 16; ++slot) {
        const int q = PieceTable[slot].square;
        if (q < 1) continue;
        switch (PieceTable[slot].kind) {
            case Pawn: PawnMoves<us>(L, out, slot, q, p.enPassant); break;
            case Knight: {
                // A pinned knight never lands on its line, so it has no move.
                if ((L.pinned & SquareBit(q)) || !(KnightMask[q] & L.target)) break;
                const Ray& jumps = RayTable[q][9];
                for (int i = 0; i < jumps.count; ++i)
                    if (L.target & SquareBit(jumps.squares[i])) out.Add(slot, jumps.squares[i], -1);
                break;
            }
            case Bishop: {
                const uint64_t targets = SliderTargets(L, q, BishopAttacks(q, L.occupied));
                if (!targets) break;
                RayMoves<8>(out, slot, q, targets); RayMoves<2>(out, slot, q, targets);
                RayMoves<4>(out, slot, q, targets); RayMoves<6>(out, slot, q, targets);
                break;
            }
            case Rook: {
                const uint64_t targets = SliderTargets(L, q, RookAttacks(q, L.occupied));
                if (!targets) break;
                RayMoves<5>(out, slot, q, targets); RayMoves<1>(out, slot, q, targets);
                RayMoves<7>(out, slot, q, targets); RayMoves<3>(out, slot, q, targets);
                break;
            }
            case Queen: {
                const uint64_t targets =
                    SliderTargets(L, q, BishopAttacks(q, L.occupied) | RookAttacks(q, L.occupied));
                if (!targets) break;
                RayMoves<1>(out, slot, q, targets); RayMoves<2>(out, slot, q, targets);
                RayMoves<3>(out, slot, q, targets); RayMoves<4>(out, slot, q, targets);
                RayMoves<5>(out, slot, q, targets); RayMoves<6>(out, slot, q, targets);
                RayMoves<7>(out, slot, q, targets); RayMoves<8>(out, slot, q, targets);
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

// The one capture along direction d among a slider's `hits`, if legal.
template <int d>
inline void SliderCapture(const Legality& L, Emitter& out, int slot, int q, uint64_t hits) {
    const uint64_t hit = hits & RayMask[q][d];
    if (hit && Allowed(L, q, FirstSquare(hit))) out.Add(slot, FirstSquare(hit), -1);
}

// Steps from `q` (knight jumps or king steps) in table order, kept when in `hits`.
inline void StepCaptures(const Legality& L, Emitter& out, int slot, int q, uint64_t hits, bool king) {
    for (int d = king ? 1 : 9; d <= (king ? 8 : 9); ++d) {
        const Ray& ray = RayTable[q][d];
        for (int i = 0; i < (king ? (ray.count > 0) : ray.count); ++i) {
            const int to = ray.squares[i];
            if (!(hits & SquareBit(to))) continue;
            if (king ? KingMayGo(L, to) : Allowed(L, q, to)) out.Add(slot, to, -1);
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
    constexpr int first = us == 0 ? 1 : 17;
    constexpr uint64_t notFileA = ~0x0101010101010101ULL, notFileH = ~0x8080808080808080ULL;
    constexpr uint64_t seventhRank = us == 0 ? 0x00FF000000000000ULL : 0x000000000000FF00ULL;
    const uint64_t own = L.own;
    // Pawns that attack a victim (the squares they would take from), and those about
    // to promote; the slot's own step lists what they do.
    const uint64_t pawns = KindMask[Pawn] & own;
    const uint64_t attackingSquares = us == 0 ? ((victims >> 7) & notFileA) | ((victims >> 9) & notFileH)
                                              : ((victims << 9) & notFileA) | ((victims << 7) & notFileH);
    for (uint64_t b = pawns & (attackingSquares | seventhRank); b; b &= b - 1) {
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
    constexpr int first = us == 0 ? 1 : 17;
    while (takers.slots) {
        const int index = 31 - std::countl_zero(takers.slots);
        takers.slots ^= uint32_t{1} << index;
        const int slot = first + index;
        const int q = PieceTable[slot].square;
        const uint64_t hits = takers.hits[index];
        switch (PieceTable[slot].kind) {
            case Rook:
                SliderCapture<5>(L, out, slot, q, hits); SliderCapture<1>(L, out, slot, q, hits);
                SliderCapture<7>(L, out, slot, q, hits); SliderCapture<3>(L, out, slot, q, hits);
                break;
            case Bishop:
                SliderCapture<8>(L, out, slot, q, hits); SliderCapture<2>(L, out, slot, q, hits);
                SliderCapture<4>(L, out, slot, q, hits); SliderCapture<6>(L, out, slot, q, hits);
                break;
            case Queen:
                SliderCapture<5>(L, out, slot, q, hits); SliderCapture<1>(L, out, slot, q, hits);
                SliderCapture<7>(L, out, slot, q, hits); SliderCapture<3>(L, out, slot, q, hits);
                SliderCapture<8>(L, out, slot, q, hits); SliderCapture<2>(L, out, slot, q, hits);
                SliderCapture<4>(L, out, slot, q, hits); SliderCapture<6>(L, out, slot, q, hits);
                break;
            case Knight: StepCaptures(L, out, slot, q, hits, false); break;
            case Pawn: {
                const int one = us == 0 ? q + 8 : q - 8;
                const bool promotes = us == 0 ? one > 56 : one < 9;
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
