#include "position/movegen.h"

#include <initializer_list>

#include "position/attacks.h"
#include "position/bitboards.h"
#include "position/invariants.h"
#include "position/moves.h"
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

// What decides legality at this node, worked out once: the men pinned to the king
// and the squares a non-king man may go to (none in double check, the checking
// line in single check). A man never captures the enemy king.
struct Legality {
    int us, them, king;
    uint64_t own, enemy, occupied;
    uint64_t checkers, pinned;
    uint64_t usable;  // empty or enemy, but not the enemy king
    uint64_t target;  // usable squares that also meet a check
};

inline uint64_t PinnedMen(int king, int us, uint64_t occupied) {
    const uint64_t enemy = ColourMask[us ^ 1];
    uint64_t snipers = ((BishopMask[king] & (KindMask[Bishop] | KindMask[Queen])) |
                        (RookMask[king] & (KindMask[Rook] | KindMask[Queen]))) & enemy;
    uint64_t pinned = 0;
    while (snipers) {
        const int sniper = FirstSquare(snipers);
        snipers &= snipers - 1;
        const uint64_t between = BetweenMask[king][sniper] & occupied;
        if (between && !(between & (between - 1)) && (between & ColourMask[us])) pinned |= between;
    }
    return pinned;
}

inline Legality Prepare() {
    Legality L;
    L.us = SideToMove();
    L.them = L.us ^ 1;
    L.king = KingSquare(L.us);
    L.own = ColourMask[L.us];
    L.enemy = ColourMask[L.them];
    L.occupied = L.own | L.enemy;
    L.checkers = AttackersOf(L.king, L.them, L.occupied);
    L.pinned = PinnedMen(L.king, L.us, L.occupied);
    const uint64_t enemyKing = SquareBit(KingSquare(L.them));
    L.usable = ~L.own & ~enemyKing;
    L.target = L.usable;
    if (L.checkers) {
        if (L.checkers & (L.checkers - 1)) L.target = 0;
        else L.target &= BetweenMask[L.king][FirstSquare(L.checkers)] | L.checkers;
    }
    return L;
}

inline bool Allowed(const Legality& L, int from, int to) {
    const uint64_t t = SquareBit(to);
    if (!(L.target & t)) return false;
    if (L.pinned & SquareBit(from)) return (LineMask[L.king][from] & t) != 0;
    return true;
}

inline bool KingMayGo(const Legality& L, int to) {
    return AttackersOf(to, L.them, L.occupied ^ SquareBit(L.king)) == 0;
}

// En passant lifts two pawns off the board, so it gets the full attack test.
inline bool EnPassantLegal(const Legality& L, int from, int ep) {
    const int taken = L.us == 0 ? ep - 8 : ep + 8;
    const uint64_t occupied = (L.occupied ^ SquareBit(from) ^ SquareBit(taken)) | SquareBit(ep);
    const uint64_t enemy = L.enemy & ~SquareBit(taken);
    const int k = L.king;
    if (PawnAttackMask[L.us][k] & KindMask[Pawn] & enemy) return false;
    if (KnightMask[k] & KindMask[Knight] & enemy) return false;
    if (KingMask[k] & KindMask[King] & enemy) return false;
    if (BishopAttacks(k, occupied) & (KindMask[Bishop] | KindMask[Queen]) & enemy) return false;
    if (RookAttacks(k, occupied) & (KindMask[Rook] | KindMask[Queen]) & enemy) return false;
    return true;
}

// The pawn on `q` may take en passant onto `ep` (NoSquare: no such square), by the
// file rules of the generator.
inline bool TakesEnPassant(int us, int q, int ep) {
    if (ep == NoSquare || RankOfSquare[ep] != (us == 0 ? 6 : 3)) return false;
    if (us == 0) return (ep - 9 == q && FileOfSquare[ep] > 1) || (ep - 7 == q && FileOfSquare[ep] < 8);
    return (ep + 7 == q && FileOfSquare[ep] > 1) || (ep + 9 == q && FileOfSquare[ep] < 8);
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

// Castling with the right kept: the squares between king and rook are empty and
// the two the king crosses are safe. Whether the king stands in check is the
// caller's test.
inline int KingHome(const Legality& L) { return L.us ? 61 : 5; }

inline bool KingSideCastleOpen(const Legality& L) {
    const int e = KingHome(L);
    return (PositionFlags & (L.us ? BlackKingSideRight : WhiteKingSideRight)) && !Board[e + 1] && !Board[e + 2] &&
           KingMayGo(L, e + 1) && KingMayGo(L, e + 2);
}

inline bool QueenSideCastleOpen(const Legality& L) {
    const int e = KingHome(L);
    return (PositionFlags & (L.us ? BlackQueenSideRight : WhiteQueenSideRight)) && !Board[e - 1] &&
           !Board[e - 2] && !Board[e - 3] && KingMayGo(L, e - 1) && KingMayGo(L, e - 2);
}

inline void KingMoves(const Legality& L, Emitter& out, int slot, int q) {
    for (int d = 1; d <= 8; ++d) {
        if (RayTable[q][d].count == 0) continue;
        const int to = RayTable[q][d].squares[0];
        if ((L.usable & SquareBit(to)) && KingMayGo(L, to)) out.Add(slot, to, -1);
    }
    if (InCheckAtPly[Ply]) return;
    if (KingSideCastleOpen(L)) out.Add(slot, KingHome(L) + 2, -1);
    if (QueenSideCastleOpen(L)) out.Add(slot, KingHome(L) - 2, -1);
}

template <int us>
void Generate(const Legality& L) {
    Emitter out{MoveLists[Ply].moves, 0};
    constexpr int first = us == 0 ? 1 : 17;
    // In double check only the king may move, and it is the side's last slot.
    const int firstSlot = L.target ? first : first + 15;
    for (int slot = firstSlot; slot < first + 16; ++slot) {
        const int q = PieceTable[slot].square;
        if (q < 1) continue;
        switch (PieceTable[slot].kind) {
            case Pawn: PawnMoves<us>(L, out, slot, q, EnPassantSquare); break;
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
            case King: KingMoves(L, out, slot, q); break;
            default: break;
        }
    }
    MoveLists[Ply].count = out.count;
}

// ---- captures -----------------------------------------------------------------------

// A capture target holds an enemy man worth more than 50: any but the king.
inline uint64_t Victims(const Legality& L) { return L.enemy & ~KindMask[King]; }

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

template <int us>
void Captures(const Legality& L) {
    Emitter out{MoveLists[Ply].moves, 0};
    constexpr int first = us == 0 ? 1 : 17;
    const uint64_t victims = Victims(L);
    // Most men have nothing to take: a mask test skips them before any ray walk.
    for (int slot = first + 15; slot >= first; --slot) {
        const int q = PieceTable[slot].square;
        if (q < 1) continue;
        switch (PieceTable[slot].kind) {
            case Rook: {
                const uint64_t hits = RookAttacks(q, L.occupied) & victims;
                if (!hits) break;
                SliderCapture<5>(L, out, slot, q, hits); SliderCapture<1>(L, out, slot, q, hits);
                SliderCapture<7>(L, out, slot, q, hits); SliderCapture<3>(L, out, slot, q, hits);
                break;
            }
            case Bishop: {
                const uint64_t hits = BishopAttacks(q, L.occupied) & victims;
                if (!hits) break;
                SliderCapture<8>(L, out, slot, q, hits); SliderCapture<2>(L, out, slot, q, hits);
                SliderCapture<4>(L, out, slot, q, hits); SliderCapture<6>(L, out, slot, q, hits);
                break;
            }
            case Queen: {
                const uint64_t hits = (RookAttacks(q, L.occupied) | BishopAttacks(q, L.occupied)) & victims;
                if (!hits) break;
                SliderCapture<5>(L, out, slot, q, hits); SliderCapture<1>(L, out, slot, q, hits);
                SliderCapture<7>(L, out, slot, q, hits); SliderCapture<3>(L, out, slot, q, hits);
                SliderCapture<8>(L, out, slot, q, hits); SliderCapture<2>(L, out, slot, q, hits);
                SliderCapture<4>(L, out, slot, q, hits); SliderCapture<6>(L, out, slot, q, hits);
                break;
            }
            case Knight: {
                const uint64_t hits = KnightMask[q] & victims;
                if (hits) StepCaptures(L, out, slot, q, hits, false);
                break;
            }
            case Pawn: {
                const uint64_t hits = PawnAttackMask[us][q] & victims;
                const int one = us == 0 ? q + 8 : q - 8;
                const bool promotes = us == 0 ? one > 56 : one < 9;
                if (!hits && !promotes) break;
                if (promotes && Board[one] == 0 && Allowed(L, q, one)) out.AddPromotions(slot, one);
                if (hits) PawnCaptures<us>(L, out, slot, q, hits);
                break;
            }
            case King: {
                const uint64_t hits = KingMask[q] & victims;
                if (hits) StepCaptures(L, out, slot, q, hits, true);
                break;
            }
            default: break;
        }
    }
    MoveLists[Ply].count = out.count;
}

// ---- counting ------------------------------------------------------------------------

template <int us>
int Count(const Legality& L) {
    int count = 0;
    const uint64_t kingBit = SquareBit(L.king);
    for (uint64_t to = KingMask[L.king] & L.usable; to; to &= to - 1)
        count += AttackersOf(FirstSquare(to), L.them, L.occupied ^ kingBit) == 0;
    if (!L.checkers) count += KingSideCastleOpen(L) + QueenSideCastleOpen(L);
    const uint64_t target = L.target;
    if (!target) return count;

    const uint64_t own = L.own;
    const uint64_t pinned = L.pinned;
    for (uint64_t b = own & KindMask[Knight] & ~pinned; b; b &= b - 1)
        count += PopCount(KnightMask[FirstSquare(b)] & target);
    for (uint64_t b = own & (KindMask[Bishop] | KindMask[Queen]); b; b &= b - 1) {
        const int sq = FirstSquare(b);
        uint64_t att = BishopAttacks(sq, L.occupied) & target;
        if (pinned & SquareBit(sq)) att &= LineMask[L.king][sq];
        count += PopCount(att);
    }
    for (uint64_t b = own & (KindMask[Rook] | KindMask[Queen]); b; b &= b - 1) {
        const int sq = FirstSquare(b);
        uint64_t att = RookAttacks(sq, L.occupied) & target;
        if (pinned & SquareBit(sq)) att &= LineMask[L.king][sq];
        count += PopCount(att);
    }

    const uint64_t pawns = own & KindMask[Pawn];
    const uint64_t free = pawns & ~pinned;
    const uint64_t empty = ~L.occupied;
    const uint64_t promoRank = us == 0 ? Rank8 : Rank1;
    uint64_t single, twice, towardA, towardH;
    if (us == 0) {
        single = (free << 8) & empty;
        twice = ((single & Rank3) << 8) & empty & target;
        towardA = ((free & ~FileA) << 7) & L.enemy & target;
        towardH = ((free & ~FileH) << 9) & L.enemy & target;
    } else {
        single = (free >> 8) & empty;
        twice = ((single & Rank6) >> 8) & empty & target;
        towardA = ((free & ~FileA) >> 9) & L.enemy & target;
        towardH = ((free & ~FileH) >> 7) & L.enemy & target;
    }
    single &= target;
    count += PopCount(twice);
    for (uint64_t moves : {single, towardA, towardH})
        count += PopCount(moves & ~promoRank) + 4 * PopCount(moves & promoRank);

    // Pinned pawns, and every pawn that may take en passant, one by one.
    for (uint64_t b = pawns & pinned; b; b &= b - 1) {
        Move scratch[16];
        Emitter out{scratch, 0};  // fills entries 1..12 at most
        const int q = FirstSquare(b);
        PawnMoves<us>(L, out, Board[q], q, NoSquare);  // en passant is counted below
        count += out.count;
    }
    const int ep = EnPassantSquare;
    if (ep != NoSquare) {
        for (uint64_t b = pawns & PawnAttackMask[us ^ 1][ep]; b; b &= b - 1) {
            const int q = FirstSquare(b);
            count += TakesEnPassant(us, q, ep) && EnPassantLegal(L, q, ep);
        }
    }
    return count;
}

}  // namespace

MoveList& GenerateMoves() {
    const Legality L = Prepare();
    TORVANELL_CHECK((InCheckAtPly[Ply] != 0) == (L.checkers != 0), "InCheckAtPly set before GenerateMoves");
    if (L.us == 0) Generate<0>(L);
    else Generate<1>(L);
    return MoveLists[Ply];
}

MoveList& GenerateCaptures() {
    const Legality L = Prepare();
    if (L.us == 0) Captures<0>(L);
    else Captures<1>(L);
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

int CountLegalMoves() {
    const Legality L = Prepare();
    return L.us == 0 ? Count<0>(L) : Count<1>(L);
}

}  // namespace position
