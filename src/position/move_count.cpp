#include "position/move_count.h"

#include "position/bitboards.h"
#include "position/legality.h"
#include "position/state.h"
#include "position/tables.h"

namespace position {

namespace {

// The pawn moves of `pawns` onto `target`, sorted by kind of step.
struct PawnTargets {
    // Kept apart because two pawns may reach the same square, which a merged set would count once,
    // and because within one set the origin follows from the destination by a fixed step.
    uint64_t single, twice, towardA, towardH;
};

template <int us>
inline PawnTargets PawnMoves(const Legality& L, uint64_t pawns, uint64_t target) {
    const uint64_t empty = ~L.occupied;
    const uint64_t single = Forward<us>(pawns) & empty;
    // The square crossed by a double step must be empty but need not be in target: with e4 in
    // target and e3 not, e2-e4 still counts. Captures need an enemy man, so the empty en-passant
    // square never appears here.
    return {single & target, Forward<us>(single & DoubleStepRank<us>) & empty & target,
            TowardA<us>(pawns) & L.enemy & target, TowardH<us>(pawns) & L.enemy & target};
}

// Moves onto `moves`, a move onto the last rank being four promotions.
template <int us>
inline int WithPromotions(uint64_t moves) {
    // Two targets, one of them on the last rank, give 2 + 3 * 1 = 5 moves.
    return PopCount(moves) + 3 * PopCount(moves & LastRank<us>);
}

template <int us>
inline int CountPawnMoves(const PawnTargets& t) {
    return PopCount(t.twice) + WithPromotions<us>(t.single) + WithPromotions<us>(t.towardA) +
           WithPromotions<us>(t.towardH);
}

// The king's steps and castlings. A boxed-in king that cannot castle needs no
// safety tests.
template <int us, bool chess960>
inline int CountKingMoves(const MaskPosition& p, Legality& L) {
    int count = 0;
    const uint64_t kingTargets = KingMask[L.king] & L.usable;
    const CastlingSquares& kingSideRule = RulesOf<us, chess960>(KingSide);
    const CastlingSquares& queenSideRule = RulesOf<us, chess960>(QueenSide);
    const bool kingSide = !L.checkers && CastleFree(p, L, kingSideRule);
    const bool queenSide = !L.checkers && CastleFree(p, L, queenSideRule);
    if (kingTargets || kingSide || queenSide) {
        FindStepAttacks<us>(L);
        for (uint64_t to = kingTargets; to; to &= to - 1) count += KingMayGo(L, FirstSquare(to));
        if (kingSide) count += CastlePathSafe(L, kingSideRule);
        if (queenSide) count += CastlePathSafe(L, queenSideRule);
    }
    return count;
}

// With `chess960` the castlings are the position's own; each kind of game gets its
// own copy of the counts, chosen once per count.
template <int us, bool chess960>
int Count(const MaskPosition& p) {
    Legality L = Prepare<us, false>(p);
    int count = CountKingMoves<us, chess960>(p, L);
    const uint64_t target = L.target;
    if (!target) return count;

    const uint64_t own = L.own, pinned = L.pinned;
    for (uint64_t b = own & p.kind[Knight] & ~pinned; b; b &= b - 1) count += PopCount(KnightMask[FirstSquare(b)] & target);
    const uint64_t diagonal = own & (p.kind[Bishop] | p.kind[Queen]);
    const uint64_t straight = own & (p.kind[Rook] | p.kind[Queen]);
    for (uint64_t b = diagonal & ~pinned; b; b &= b - 1) count += PopCount(BishopAttacks(FirstSquare(b), L.occupied) & target);
    for (uint64_t b = straight & ~pinned; b; b &= b - 1) count += PopCount(RookAttacks(FirstSquare(b), L.occupied) & target);
    // A pinned man moves along its line only.
    for (uint64_t b = (diagonal | straight) & pinned; b; b &= b - 1) {
        const int sq = FirstSquare(b);
        uint64_t attacks = 0;
        if (diagonal & SquareBit(sq)) attacks |= BishopAttacks(sq, L.occupied);
        if (straight & SquareBit(sq)) attacks |= RookAttacks(sq, L.occupied);
        count += PopCount(attacks & target & LineMask[L.king][sq]);
    }

    // A pinned pawn keeps the moves along its line; en passant gets its own test.
    const uint64_t pawns = own & p.kind[Pawn];
    count += CountPawnMoves<us>(PawnMoves<us>(L, pawns & ~pinned, target));
    for (uint64_t b = pawns & pinned; b; b &= b - 1) {
        const int sq = FirstSquare(b);
        count += CountPawnMoves<us>(PawnMoves<us>(L, SquareBit(sq), target & LineMask[L.king][sq]));
    }
    const int ep = p.enPassant;
    if (ep != NoSquare) {
        for (uint64_t b = pawns & PawnAttackMask[us ^ 1][ep]; b; b &= b - 1) {
            const int q = FirstSquare(b);
            count += TakesEnPassant(us, q, ep) && EnPassantLegal(L, q, ep);
        }
    }
    return count;
}

// ---- two plies: each legal move played on a copy of the masks, then counted --------

// The position after `kind` goes from `from` to `to`, taking whatever stands there.
template <int us>
inline MaskPosition After(const MaskPosition& p, int kind, int from, int to) {
    constexpr int them = us ^ 1;
    const uint64_t fromBit = SquareBit(from), toBit = SquareBit(to);
    MaskPosition c = p;
    if (p.colour[them] & toBit) {
        // The victim's kind is not kept: it goes from every mask.
        c.colour[them] ^= toBit;
        for (int k = Pawn; k <= Queen; ++k) c.kind[k] &= ~toBit;
    }
    ToggleMan(c.colour, c.kind, us, kind, fromBit | toBit);
    c.enPassant = NoSquare;
    c.flags = (p.flags ^ BlackToMove) & ~RightsLost(from, to);
    return c;
}

template <int us, bool chess960>
struct TwoPlies {
    const MaskPosition& p;
    const Legality& L;
    uint64_t total = 0;

    inline void Count(const MaskPosition& c) { total += position::Count<us ^ 1, chess960>(c); }

    inline void Plain(int kind, int from, uint64_t targets) {
        for (; targets; targets &= targets - 1) Count(After<us>(p, kind, from, FirstSquare(targets)));
    }

    // Pawn moves onto `targets` from `step` squares back; a double step leaves its
    // en-passant square, a move to the last rank is four promotions.
    inline void Pawns(uint64_t targets, int step, bool twice) {
        for (; targets; targets &= targets - 1) {
            const int to = FirstSquare(targets);
            MaskPosition c = After<us>(p, Pawn, to - step, to);
            // For white, e4 (29) minus 8 is e3 (21); black's step is negative, so e5 (37) gives e6
            // (45).
            if (twice) c.enPassant = to - step / 2;
            if (SquareBit(to) & LastRank<us>) {
                // The pawn is lifted once, then each promoted kind is put on, counted and taken
                // off again, so one copy serves all four.
                c.kind[Pawn] ^= SquareBit(to);
                for (int promo = Knight; promo <= Queen; ++promo) {
                    c.kind[promo] ^= SquareBit(to);
                    Count(c);
                    c.kind[promo] ^= SquareBit(to);
                }
            } else {
                Count(c);
            }
        }
    }

    inline void PawnSet(const PawnTargets& t) {
        Pawns(t.single, ForwardStep<us>, false);
        Pawns(t.twice, 2 * ForwardStep<us>, true);
        Pawns(t.towardA, TowardAStep<us>, false);
        Pawns(t.towardH, TowardHStep<us>, false);
    }

    // A king move takes its side's rights away in After: they imply the king at home.
    inline void KingMoves() {
        for (uint64_t b = KingMask[L.king] & L.usable; b; b &= b - 1) {
            const int to = FirstSquare(b);
            if (KingMayGo(L, to)) Count(After<us>(p, King, L.king, to));
        }
        if (L.checkers) return;
        if (CastleOpen(p, L, RulesOf<us, chess960>(KingSide))) Castle(RulesOf<us, chess960>(KingSide));
        if (CastleOpen(p, L, RulesOf<us, chess960>(QueenSide))) Castle(RulesOf<us, chess960>(QueenSide));
    }

    // No capture; the king's home takes both rights of its side.
    inline void Castle(const CastlingSquares& rule) {
        MaskPosition c = p;
        CastleOnMasks(c.colour, c.kind, us, rule);
        c.enPassant = NoSquare;
        c.flags = (p.flags ^ BlackToMove) & ~RightsLost(rule.kingFrom, rule.rookFrom);
        Count(c);
    }
};

template <int us, bool chess960>
uint64_t CountTwo(const MaskPosition& p) {
    const Legality L = Prepare<us>(p);
    TwoPlies<us, chess960> walk{p, L};
    walk.KingMoves();
    const uint64_t target = L.target;
    if (!target) return walk.total;

    const uint64_t own = L.own, pinned = L.pinned;
    for (uint64_t b = own & p.kind[Knight] & ~pinned; b; b &= b - 1) {
        const int sq = FirstSquare(b);
        walk.Plain(Knight, sq, KnightMask[sq] & target);
    }
    auto sliders = [&](int kind, auto attacks) {
        for (uint64_t b = own & p.kind[kind]; b; b &= b - 1) {
            const int sq = FirstSquare(b);
            uint64_t targets = attacks(sq) & target;
            if (pinned & SquareBit(sq)) targets &= LineMask[L.king][sq];
            walk.Plain(kind, sq, targets);
        }
    };
    sliders(Bishop, [&](int sq) { return BishopAttacks(sq, L.occupied); });
    sliders(Rook, [&](int sq) { return RookAttacks(sq, L.occupied); });
    sliders(Queen, [&](int sq) { return BishopAttacks(sq, L.occupied) | RookAttacks(sq, L.occupied); });

    const uint64_t pawns = own & p.kind[Pawn];
    walk.PawnSet(PawnMoves<us>(L, pawns & ~pinned, target));
    for (uint64_t b = pawns & pinned; b; b &= b - 1) {
        const int sq = FirstSquare(b);
        walk.PawnSet(PawnMoves<us>(L, SquareBit(sq), target & LineMask[L.king][sq]));
    }
    const int ep = p.enPassant;
    if (ep != NoSquare) {
        for (uint64_t b = pawns & PawnAttackMask[us ^ 1][ep]; b; b &= b - 1) {
            const int q = FirstSquare(b);
            if (!TakesEnPassant(us, q, ep) || !EnPassantLegal(L, q, ep)) continue;
            MaskPosition c = After<us>(p, Pawn, q, ep);
            ToggleMan(c.colour, c.kind, us ^ 1, Pawn, SquareBit(EnPassantVictim(us, ep)));
            walk.Count(c);
        }
    }
    return walk.total;
}

}  // namespace

int CountMoves(const MaskPosition& p) {
    if (Chess960Castling) return (p.flags & BlackToMove) ? Count<1, true>(p) : Count<0, true>(p);
    return (p.flags & BlackToMove) ? Count<1, false>(p) : Count<0, false>(p);
}

uint64_t CountMovesTwoPlies(const MaskPosition& p) {
    if (Chess960Castling) return (p.flags & BlackToMove) ? CountTwo<1, true>(p) : CountTwo<0, true>(p);
    return (p.flags & BlackToMove) ? CountTwo<1, false>(p) : CountTwo<0, false>(p);
}

}  // namespace position
