/*
 * Counts legal moves from bitboard masks without building a move list. Count prepares the check
 * and pin data of a position, tests king moves one by one and counts the other men's target sets
 * whole. CountTwo finds the same moves, but plays each on a copy of the masks made by After and
 * passes the copy to Count for the other side, while TwoPlies sums the replies. The side is a
 * template parameter, chosen from the BlackToMove flag at the two public functions.
 */
#include "position/move_count.h"

#include "position/bitboards.h"
#include "position/legality.h"
#include "position/state.h"
#include "position/tables.h"

namespace position {

namespace {

constexpr uint64_t FileA = 0x0101010101010101ULL;
constexpr uint64_t FileH = 0x8080808080808080ULL;
constexpr uint64_t Rank1 = 0x00000000000000FFULL;
constexpr uint64_t Rank3 = 0x0000000000FF0000ULL;
constexpr uint64_t Rank6 = 0x0000FF0000000000ULL;
constexpr uint64_t Rank8 = 0xFF00000000000000ULL;

// Pawn steps of side `us` applied to a whole set: one square forward, and the
// captures towards the a-file and the h-file.
template <int us> inline uint64_t Forward(uint64_t b) { return us == 0 ? b << 8 : b >> 8; }
// The edge file is dropped before the shift, or a pawn there would wrap round the board: a4
// (square 25) plus 7 is 32, which is h4.
template <int us> inline uint64_t TowardA(uint64_t b) { return us == 0 ? (b & ~FileA) << 7 : (b & ~FileA) >> 9; }
template <int us> inline uint64_t TowardH(uint64_t b) { return us == 0 ? (b & ~FileH) << 9 : (b & ~FileH) >> 7; }
template <int us> constexpr int ForwardStep = us == 0 ? 8 : -8;
template <int us> constexpr int TowardAStep = us == 0 ? 7 : -9;
template <int us> constexpr int TowardHStep = us == 0 ? 9 : -7;
template <int us> constexpr uint64_t LastRank = us == 0 ? Rank8 : Rank1;
template <int us> constexpr uint64_t DoubleStepRank = us == 0 ? Rank3 : Rank6;  // reached by the first step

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

// Side us must be the side to move in p. Apart from king moves and en passant, target and the pin
// lines settle legality, so whole sets are counted with no test per move.
template <int us>
int Count(const MaskPosition& p) {
    Legality L = Prepare<us, false>(p);
    int count = 0;
    // A boxed-in king that cannot castle needs no safety tests.
    const uint64_t kingTargets = KingMask[L.king] & L.usable;
    const bool kingSide = !L.checkers && KingSideCastleFree(p, L);
    const bool queenSide = !L.checkers && QueenSideCastleFree(p, L);
    if (kingTargets || kingSide || queenSide) {
        FindStepAttacks<us>(L);
        for (uint64_t to = kingTargets; to; to &= to - 1) count += KingMayGo(L, FirstSquare(to));
        const int e = KingHome(us);
        // The square crossed and the square reached must both pass, and together they add one
        // move, not two.
        if (kingSide) count += KingMayGo(L, e + 1) && KingMayGo(L, e + 2);
        if (queenSide) count += KingMayGo(L, e - 1) && KingMayGo(L, e - 2);
    }
    const uint64_t target = L.target;
    // With no target only the king can move, as in double check, so everything below is skipped,
    // en passant included.
    if (!target) return count;

    const uint64_t own = L.own, pinned = L.pinned;
    // Pinned knights are left out because a knight's jump never stays on the line of its pin.
    for (uint64_t b = own & p.kind[Knight] & ~pinned; b; b &= b - 1) count += PopCount(KnightMask[FirstSquare(b)] & target);
    const uint64_t diagonal = own & (p.kind[Bishop] | p.kind[Queen]);
    const uint64_t straight = own & (p.kind[Rook] | p.kind[Queen]);
    // A queen is in both sets and is counted in two parts, here and in the next loop; the parts
    // share no square, so nothing counts twice.
    for (uint64_t b = diagonal & ~pinned; b; b &= b - 1) count += PopCount(BishopAttacks(FirstSquare(b), L.occupied) & target);
    for (uint64_t b = straight & ~pinned; b; b &= b - 1) count += PopCount(RookAttacks(FirstSquare(b), L.occupied) & target);
    // A pinned man moves along its line only.
    for (uint64_t b = (diagonal | straight) & pinned; b; b &= b - 1) {
        const int sq = FirstSquare(b);
        uint64_t attacks = 0;
        // Both tests hold for a queen, which this loop over the union visits only once.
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
        // An enemy pawn on the en-passant square would attack just the squares an own pawn can
        // take from, hence the other colour's mask. Pinned pawns stay in and target is not
        // applied: EnPassantLegal decides.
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
    // Callers complete what is not settled here: the castling rook, the king's lost rights, the
    // pawn taken en passant, the promoted kind and a new en-passant square.
    MaskPosition c = p;
    c.colour[us] ^= fromBit | toBit;
    if (p.colour[them] & toBit) {
        c.colour[them] ^= toBit;
        // This must precede the toggle of the mover's kind: when knight takes knight, the toggle
        // alone would switch the destination bit off.
        for (int k = Pawn; k <= Queen; ++k) c.kind[k] &= ~toBit;
    }
    c.kind[kind] ^= fromBit | toBit;
    c.enPassant = NoSquare;
    c.flags = p.flags ^ BlackToMove;
    constexpr uint64_t corners = 0x8100000000000081ULL;
    // A right goes when the rook leaves its corner or is taken there, so both ends count: a rook
    // going from a1 to take on a8 can cost each side one.
    if ((c.flags & AllCastlingRights) && ((fromBit | toBit) & corners))
        c.flags &= ~(CornerRights(from) | CornerRights(to));
    return c;
}

// Holds p and L by reference, so both must outlive it.
template <int us>
struct TwoPlies {
    const MaskPosition& p;
    const Legality& L;
    uint64_t total = 0;

    // The member hides the free function of the same name, hence the qualified call.
    inline void Count(const MaskPosition& c) { total += position::Count<us ^ 1>(c); }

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

    inline void KingMoves() {
        constexpr uint32_t ownRights = CastlingRights(us);
        for (uint64_t b = KingMask[L.king] & L.usable; b; b &= b - 1) {
            const int to = FirstSquare(b);
            if (!KingMayGo(L, to)) continue;
            MaskPosition c = After<us>(p, King, L.king, to);
            // After drops rights by corner only, so a king move must clear its own side's here.
            c.flags &= ~ownRights;
            Count(c);
        }
        if (L.checkers) return;
        // Castling: the king two squares over and the rook from its corner beside it.
        const int e = KingHome(us);
        // For white this is Castle(5, 7, 8, 6), the rook going from h1 to f1; queen side is
        // Castle(5, 3, 1, 4), from a1 to d1.
        if (KingSideCastleOpen(p, L)) Castle(e, e + 2, e + 3, e + 1);
        if (QueenSideCastleOpen(p, L)) Castle(e, e - 2, e - 4, e - 1);
    }

    inline void Castle(int from, int to, int rookFrom, int rookTo) {
        constexpr uint32_t ownRights = CastlingRights(us);
        MaskPosition c = After<us>(p, King, from, to);
        const uint64_t rook = SquareBit(rookFrom) | SquareBit(rookTo);
        c.colour[us] ^= rook;
        c.kind[Rook] ^= rook;
        c.flags &= ~ownRights;
        Count(c);
    }
};

// Must find the same first moves as Count, each with its origin since it is played. A position
// without legal moves gives 0.
template <int us>
uint64_t CountTwo(const MaskPosition& p) {
    const Legality L = Prepare<us>(p);
    TwoPlies<us> walk{p, L};
    walk.KingMoves();
    const uint64_t target = L.target;
    if (!target) return walk.total;

    const uint64_t own = L.own, pinned = L.pinned;
    for (uint64_t b = own & p.kind[Knight] & ~pinned; b; b &= b - 1) {
        const int sq = FirstSquare(b);
        walk.Plain(Knight, sq, KnightMask[sq] & target);
    }
    // Works kind by kind, unlike Count, because After has to know which kind mask to change.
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
            const uint64_t taken = SquareBit(us == 0 ? ep - 8 : ep + 8);
            // After found the destination empty and removed nothing, so the taken pawn goes here:
            // white capturing on e6 (45) clears e5 (37).
            c.colour[us ^ 1] ^= taken;
            c.kind[Pawn] ^= taken;
            walk.Count(c);
        }
    }
    return walk.total;
}

}  // namespace

int CountMoves(const MaskPosition& p) { return (p.flags & BlackToMove) ? Count<1>(p) : Count<0>(p); }

uint64_t CountMovesTwoPlies(const MaskPosition& p) {
    return (p.flags & BlackToMove) ? CountTwo<1>(p) : CountTwo<0>(p);
}

}  // namespace position
