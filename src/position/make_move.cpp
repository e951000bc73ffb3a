#include "position/make_move.h"

#include <cstdlib>

#include "position/invariants.h"
#include "position/legality.h"
#include "position/state.h"
#include "position/tables.h"

namespace position {

namespace {

// XOR of the castling keys of a set of rights (PositionFlags bits 1..4).
inline uint64_t CastleKeys(uint32_t rights) {
    uint64_t key = 0;
    if (rights & WhiteKingSideRight) key ^= CastleKeyWhiteKingSide;
    if (rights & WhiteQueenSideRight) key ^= CastleKeyWhiteQueenSide;
    if (rights & BlackKingSideRight) key ^= CastleKeyBlackKingSide;
    if (rights & BlackQueenSideRight) key ^= CastleKeyBlackQueenSide;
    return key;
}

// The three makes: the full one; the capture make of quiescence, which leaves
// castling, the castled and bishop-pair flags and the clock alone; and the make of
// perft below its root, which keeps only what generation reads (board, piece table,
// masks, castling rights, en passant, side, ply): no keys, material, counts or clock.
enum class Mode { Full, Capture, Perft };

inline UndoRecord& BeginUndo(uint8_t kind) {
    UndoRecord& u = UndoJournal[Ply];
    u.saved = Current.now;
    u.kind = kind;
    u.captured = 0;
    u.rook = 0;
    return u;
}

template <Mode mode>
inline void FinishMake() {
    ++Ply;
    if (mode == Mode::Perft) return;
    KeyHistory[Ply] = PositionKey;
    PawnKeyHistory[Ply] = PawnKey;
}

template <Mode mode>
inline void LoseMan(int slot, int square, int side) {
    const uint64_t bit = SquareBit(square);
    ColourMask[side] ^= bit;
    KindMask[PieceTable[slot].kind] ^= bit;
    PieceTable[slot].square = NoSquare;
    if (mode == Mode::Perft) return;
    if (side == 0) --WhitePieceCount; else --BlackPieceCount;
}

// Moves `slot` from `origin` to `destination` on the board, masks and keys; `kind`
// is its kind before the move, `newKind` after (they differ on promotion).
template <Mode mode>
inline void ShiftMan(int slot, int origin, int destination, int kind, int newKind, int side) {
    if (mode != Mode::Perft) {
        PositionKey ^= PieceKeys[slot][origin] ^ PieceKeys[slot][destination];
        if (kind == Pawn) PawnKey ^= PieceKeys[slot][origin];
        if (newKind == Pawn) PawnKey ^= PieceKeys[slot][destination];
    }
    Board[destination] = slot;
    Board[origin] = 0;
    PieceTable[slot].square = destination;
    ColourMask[side] ^= SquareBit(origin) | SquareBit(destination);
    KindMask[kind] ^= SquareBit(origin);
    KindMask[newKind] ^= SquareBit(destination);
}

// Castling moves the rook beside the king: from its corner to the square the king
// crossed, for the king's move origin -> destination.
struct RookSquares {
    int from, to;
};
inline RookSquares CastlingRookSquares(int side, int origin, int destination) {
    const int base = side == 0 ? 0 : 56;
    return destination > origin ? RookSquares{base + 8, base + 6} : RookSquares{base + 1, base + 4};
}

// The rook's half of a castling make.
template <Mode mode>
inline void CastleRook(UndoRecord& undo, int side, int origin, int destination) {
    const auto [rookFrom, rookTo] = CastlingRookSquares(side, origin, destination);
    const int rook = Board[rookFrom];
    if (mode != Mode::Perft) PositionKey ^= PieceKeys[rook][rookFrom] ^ PieceKeys[rook][rookTo];
    Board[rookTo] = rook;
    Board[rookFrom] = 0;
    PieceTable[rook].square = rookTo;
    ColourMask[side] ^= SquareBit(rookFrom) | SquareBit(rookTo);
    KindMask[Rook] ^= SquareBit(rookFrom) | SquareBit(rookTo);
    undo.rook = static_cast<uint8_t>(rook);
    undo.rookFrom = static_cast<uint8_t>(rookFrom);
    undo.rookTo = static_cast<uint8_t>(rookTo);
}

// The bishop-pair flag of the side that owns `captured` goes when one of its two
// role bishops is taken.
inline uint32_t BishopPairLost(int captured) {
    const int side = SlotSide(captured);
    const int first = RoleSlot(side, FirstBishopSlot);
    if (captured != first && captured != first + 1) return 0;
    return side == 0 ? WhiteBishopPair : BlackBishopPair;
}

// Every move, castling, en passant and promotion included; out of line, so that the
// common moves below stay short.
template <Mode mode>
[[gnu::noinline]] void MakeAny(int origin, int destination, int promotion) {
    constexpr bool full = mode == Mode::Full;
    constexpr bool keys = mode != Mode::Perft;        // keys, material and counts
    constexpr bool castling = mode != Mode::Capture;  // rights and the castling rook
    const int us = SideToMove(), them = us ^ 1;
    const int sign = us == 0 ? 1 : -1;
    const int slot = Board[origin];
    const int kind = PieceTable[slot].kind;
    UndoRecord& undo = BeginUndo(UndoMove);
    undo.slot = static_cast<uint8_t>(slot);
    undo.from = static_cast<uint8_t>(origin);
    undo.to = static_cast<uint8_t>(destination);
    undo.oldKind = static_cast<uint8_t>(kind);

    bool resetsClock = kind == Pawn;
    if (kind == Pawn && destination == EnPassantSquare) {
        const int takenFrom = us == 0 ? destination - 8 : destination + 8;
        const int taken = Board[takenFrom];
        if (keys) {
            MaterialBalance += sign * PieceTable[taken].value;
            PositionKey ^= PieceKeys[taken][takenFrom];
            PawnKey ^= PieceKeys[taken][takenFrom];
        }
        LoseMan<mode>(taken, takenFrom, them);
        Board[takenFrom] = 0;
        undo.captured = static_cast<uint8_t>(taken);
        undo.capturedFrom = static_cast<uint8_t>(takenFrom);
        ShiftMan<mode>(slot, origin, destination, kind, kind, us);
        EnPassantSquare = NoSquare;
    } else {
        const bool doubleStep = kind == Pawn && std::abs(destination - origin) == 16;
        EnPassantSquare = doubleStep ? (origin + destination) / 2 : NoSquare;
        const int captured = Board[destination];
        if (captured) {
            resetsClock = true;
            if (keys) {
                MaterialBalance += sign * PieceTable[captured].value;
                PositionKey ^= PieceKeys[captured][destination];
                if (PieceTable[captured].kind == Pawn) PawnKey ^= PieceKeys[captured][destination];
            }
            LoseMan<mode>(captured, destination, them);
            undo.captured = static_cast<uint8_t>(captured);
            undo.capturedFrom = static_cast<uint8_t>(destination);
            if (full) PositionFlags &= ~BishopPairLost(captured);
        }
        if (castling) {
            uint32_t lost = CornerRights(origin) | CornerRights(destination);
            if (kind == King) {
                lost |= us == 0 ? (WhiteKingSideRight | WhiteQueenSideRight)
                                : (BlackKingSideRight | BlackQueenSideRight);
                if (std::abs(destination - origin) == 2) {
                    if (full) PositionFlags |= us == 0 ? WhiteCastled : BlackCastled;
                    CastleRook<mode>(undo, us, origin, destination);
                }
            }
            // Rights are rarely lost: one test skips the four key tests.
            lost &= PositionFlags;
            if (lost) {
                if (keys) PositionKey ^= CastleKeys(lost);
                PositionFlags &= ~lost;
            }
        }
        int newKind = kind;
        if (promotion >= Knight && promotion <= Queen) {
            newKind = promotion;
            PieceTable[slot].kind = promotion;
            PieceTable[slot].value = PieceValue[promotion];
            if (keys) MaterialBalance += sign * (PieceValue[promotion] - PieceValue[Pawn]);
        }
        ShiftMan<mode>(slot, origin, destination, kind, newKind, us);
    }
    if (full) HalfmoveClock = resetsClock ? 0 : HalfmoveClock + 1;
    PositionFlags ^= BlackToMove;
    if (keys) PositionKey ^= us == 0 ? WhiteMovedKey : BlackMovedKey;
    FinishMake<mode>();
}

// A square's share of the castling rights a move from or to it can take away: a
// corner its own, a king's home square both of its side (rights imply the king there,
// so a man from or to e1/e8 that is not the king never meets rights to lose).
constexpr struct RightsTouchedTable {
    uint8_t rights[65] = {};
    constexpr RightsTouchedTable() {
        for (int square = 1; square <= 64; ++square) rights[square] = static_cast<uint8_t>(CornerRights(square));
        rights[5] = WhiteKingSideRight | WhiteQueenSideRight;
        rights[61] = BlackKingSideRight | BlackQueenSideRight;
    }
} RightsTouchedOf;

// Castling, en passant and promotion are left to MakeAny. One branch: the tests are
// combined without short cuts, since the kind of the mover is no pattern to predict.
inline bool Unusual(int kind, int origin, int destination, int promotion) {
    const bool promotes = static_cast<unsigned>(promotion - Knight) <= Queen - Knight;
    const bool enPassant = (kind == Pawn) & (destination == EnPassantSquare);
    // Two files either way: destination - origin + 2 is 0 or 4.
    const bool castles = (kind == King) & ((static_cast<unsigned>(destination - origin + 2) & ~4u) == 0);
    return promotes | enPassant | castles;
}

// The key of the side that moves, chosen without a branch.
inline uint64_t MoverKey(int us) {
    return WhiteMovedKey ^ ((WhiteMovedKey ^ BlackMovedKey) & (0 - static_cast<uint64_t>(us)));
}

// All ones for a pawn, else none: the pawn key follows pawns only.
constexpr uint64_t PawnKeyMask[7] = {0, ~uint64_t{0}, 0, 0, 0, 0, 0};

// A quiet move or a plain capture, the moves the search makes nearly always. No
// capture reads slot 0, which has no value, kind or keys, so the keys and material
// take the captured man without a test.
template <Mode mode>
inline void Make(int origin, int destination, int promotion) {
    constexpr bool full = mode == Mode::Full;
    constexpr bool keys = mode != Mode::Perft;
    constexpr bool castling = mode != Mode::Capture;
    const int slot = Board[origin];
    const int kind = PieceTable[slot].kind;
    if (Unusual(kind, origin, destination, promotion)) {
        MakeAny<mode>(origin, destination, promotion);
        return;
    }
    const int us = SideToMove(), them = us ^ 1;
    const int captured = Board[destination];
    UndoRecord& undo = BeginUndo(UndoMove);
    undo.slot = static_cast<uint8_t>(slot);
    undo.from = static_cast<uint8_t>(origin);
    undo.to = static_cast<uint8_t>(destination);
    undo.oldKind = static_cast<uint8_t>(kind);
    undo.captured = static_cast<uint8_t>(captured);
    undo.capturedFrom = static_cast<uint8_t>(destination);

    // A pawn's double step leaves the square it crossed, found without a branch as
    // above: all ones (NoSquare) unless the step was double.
    const int doubleStep = (kind == Pawn) & ((static_cast<unsigned>(destination - origin + 16) & ~32u) == 0);
    static_assert(NoSquare == -1);
    EnPassantSquare = (origin + destination) / 2 | (doubleStep - 1);
    if (keys) {
        const uint64_t moved = PieceKeys[slot][origin] ^ PieceKeys[slot][destination];
        const uint64_t taken = PieceKeys[captured][destination];
        PositionKey ^= moved ^ taken ^ MoverKey(us);
        PawnKey ^= (moved & PawnKeyMask[kind]) ^ (taken & PawnKeyMask[PieceTable[captured].kind]);
        MaterialBalance += (1 - 2 * us) * PieceTable[captured].value;
    }
    const uint64_t fromBit = SquareBit(origin), toBit = SquareBit(destination);
    if (captured) {
        ColourMask[them] ^= toBit;
        KindMask[PieceTable[captured].kind] ^= toBit;
        PieceTable[captured].square = NoSquare;
        if (keys) {
            WhitePieceCount -= them == 0;
            BlackPieceCount -= them == 1;
        }
        if (full) PositionFlags &= ~BishopPairLost(captured);
    }
    if (castling) {
        const uint32_t lost = (RightsTouchedOf.rights[origin] | RightsTouchedOf.rights[destination]) & PositionFlags;
        if (lost) {
            if (keys) PositionKey ^= CastleKeys(lost);
            PositionFlags &= ~lost;
        }
    }
    Board[destination] = slot;
    Board[origin] = 0;
    PieceTable[slot].square = destination;
    ColourMask[us] ^= fromBit | toBit;
    KindMask[kind] ^= fromBit | toBit;
    if (full) {
        const int keeps = (kind != Pawn) & (captured == 0);  // the clock, else it restarts
        HalfmoveClock = (HalfmoveClock + 1) & -keeps;
    }
    PositionFlags ^= BlackToMove;
    FinishMake<mode>();
}

// Puts back what every make changed on the board and the piece table.
inline void RestoreMen(const UndoRecord& u) {
    const int slot = u.slot;
    Board[u.to] = 0;
    Board[u.from] = slot;
    PieceTable[slot].square = u.from;
    PieceTable[slot].kind = u.oldKind;
    PieceTable[slot].value = PieceValue[u.oldKind];
    if (u.captured) {
        Board[u.capturedFrom] = u.captured;
        PieceTable[u.captured].square = u.capturedFrom;
    }
    if (u.rook) {
        Board[u.rookTo] = 0;
        Board[u.rookFrom] = u.rook;
        PieceTable[u.rook].square = u.rookFrom;
    }
}

}  // namespace

void MakeMove(int origin, int destination, int promotion) {
    Make<Mode::Full>(origin, destination, promotion);
    TORVANELL_CHECK_POSITION("MakeMove");
}

namespace {

// MoveChildKey of en passant and castling, the two moves that move a second man.
[[gnu::noinline]] uint64_t UnusualChildKey(const Move& m) {
    const int us = SideToMove();
    const int slot = m.slot, to = m.to;
    const int origin = PieceTable[slot].square;
    const uint64_t key = PositionKey ^ PieceKeys[slot][origin] ^ PieceKeys[slot][to] ^ MoverKey(us);
    if (PieceTable[slot].kind == Pawn) {
        const int takenFrom = us == 0 ? to - 8 : to + 8;
        return key ^ PieceKeys[Board[takenFrom]][takenFrom];
    }
    const auto [rookFrom, rookTo] = CastlingRookSquares(us, origin, to);
    const int rook = Board[rookFrom];
    const uint32_t lost = (RightsTouchedOf.rights[origin] | RightsTouchedOf.rights[to]) & PositionFlags;
    return key ^ PieceKeys[rook][rookFrom] ^ PieceKeys[rook][rookTo] ^ CastleKeys(lost);
}

}  // namespace

uint64_t MoveChildKey(const Move& m) {
    const int slot = m.slot, to = m.to;
    const int origin = PieceTable[slot].square;
    const int kind = PieceTable[slot].kind;
    // A promoted pawn keeps its slot's keys: only en passant and castling differ.
    if (Unusual(kind, origin, to, 0)) return UnusualChildKey(m);
    uint64_t key = PositionKey ^ PieceKeys[slot][origin] ^ PieceKeys[slot][to] ^ PieceKeys[Board[to]][to] ^
                   MoverKey(SideToMove());
    const uint32_t lost = (RightsTouchedOf.rights[origin] | RightsTouchedOf.rights[to]) & PositionFlags;
    if (lost) key ^= CastleKeys(lost);
    return key;
}

uint64_t CaptureChildKey(const Move& m) {
    const int origin = PieceTable[m.slot].square;
    const int captured = Board[m.to];
    uint64_t key = PositionKey ^ PieceKeys[m.slot][origin] ^ PieceKeys[m.slot][m.to];
    if (captured) key ^= PieceKeys[captured][m.to];
    return key ^ (SideToMove() == 0 ? WhiteMovedKey : BlackMovedKey);
}

void MakeCapture(int origin, int destination, int promotion) {
    Make<Mode::Capture>(origin, destination, promotion);
    TORVANELL_CHECK_POSITION("MakeCapture");
}

void MakePerftMove(int origin, int destination, int promotion) {
    Make<Mode::Perft>(origin, destination, promotion);
    TORVANELL_CHECK_MEN("MakePerftMove");
}

void MakeNullMove() {
    BeginUndo(UndoNull);
    EnPassantSquare = NoSquare;
    PositionFlags ^= BlackToMove;
    PositionKey ^= NullMoveKey;
    FinishMake<Mode::Full>();
    TORVANELL_CHECK_POSITION("MakeNullMove");
}

void UnmakeMove() {
    const int previous = Ply - 1;
    const UndoRecord& u = UndoJournal[previous];
    PositionKey = KeyHistory[previous];
    PawnKey = PawnKeyHistory[previous];
    Current.now = u.saved;
    Ply = previous;
    if (u.kind != UndoNull) RestoreMen(u);
    TORVANELL_CHECK_POSITION("UnmakeMove");
}

void UnmakePerftMove() {
    --Ply;
    const UndoRecord& u = UndoJournal[Ply];
    Current.now = u.saved;
    RestoreMen(u);
    TORVANELL_CHECK_MEN("UnmakePerftMove");
}

}  // namespace position
