#include "position/make_move.h"

#include <cstdlib>
#include <cstring>

#include "position/invariants.h"
#include "position/state.h"
#include "position/tables.h"

namespace position {

namespace {

// Castling rights lost by a move from or to each square: a corner takes its own
// right away, whatever man stands or lands there.
constexpr uint32_t CornerRights(int square) {
    switch (square) {
        case 1: return WhiteQueenSideRight;
        case 8: return WhiteKingSideRight;
        case 57: return BlackQueenSideRight;
        case 64: return BlackKingSideRight;
        default: return 0;
    }
}

// XOR of the castling keys of a set of rights (PositionFlags bits 1..4).
inline uint64_t CastleKeys(uint32_t rights) {
    uint64_t key = 0;
    if (rights & WhiteKingSideRight) key ^= CastleKeyWhiteKingSide;
    if (rights & WhiteQueenSideRight) key ^= CastleKeyWhiteQueenSide;
    if (rights & BlackKingSideRight) key ^= CastleKeyBlackKingSide;
    if (rights & BlackQueenSideRight) key ^= CastleKeyBlackQueenSide;
    return key;
}

inline UndoRecord& BeginUndo(uint8_t kind) {
    UndoRecord& u = UndoJournal[Ply];
    std::memcpy(u.colourMask, ColourMask, sizeof(ColourMask));
    std::memcpy(u.kindMask, KindMask, sizeof(KindMask));
    u.flags = PositionFlags;
    u.enPassant = EnPassantSquare;
    u.halfmoveClock = HalfmoveClock;
    u.material = MaterialBalance;
    u.whiteCount = WhitePieceCount;
    u.blackCount = BlackPieceCount;
    u.kind = kind;
    u.captured = 0;
    u.rook = 0;
    return u;
}

inline void FinishMake() {
    ++Ply;
    KeyHistory[Ply] = PositionKey;
    PawnKeyHistory[Ply] = PawnKey;
}

inline void LoseMan(int slot, int square, int side) {
    const uint64_t bit = SquareBit(square);
    ColourMask[side] ^= bit;
    KindMask[PieceTable[slot].kind] ^= bit;
    PieceTable[slot].square = NoSquare;
    if (side == 0) --WhitePieceCount; else --BlackPieceCount;
}

// Moves `slot` from `origin` to `destination` on the board, masks and keys; `kind`
// is its kind before the move, `newKind` after (they differ on promotion).
inline void ShiftMan(int slot, int origin, int destination, int kind, int newKind, int side) {
    PositionKey ^= PieceKeys[slot][origin] ^ PieceKeys[slot][destination];
    if (kind == Pawn) PawnKey ^= PieceKeys[slot][origin];
    if (newKind == Pawn) PawnKey ^= PieceKeys[slot][destination];
    Board[destination] = slot;
    Board[origin] = 0;
    PieceTable[slot].square = destination;
    ColourMask[side] ^= SquareBit(origin) | SquareBit(destination);
    KindMask[kind] ^= SquareBit(origin);
    KindMask[newKind] ^= SquareBit(destination);
}

// Castling moves the rook beside the king: from its corner to the square the king
// crossed.
inline void CastleRook(UndoRecord& undo, int side, int origin, int destination) {
    const int base = side == 0 ? 0 : 56;
    const bool kingSide = destination > origin;
    const int rookFrom = kingSide ? base + 8 : base + 1;
    const int rookTo = kingSide ? base + 6 : base + 4;
    const int rook = Board[rookFrom];
    PositionKey ^= PieceKeys[rook][rookFrom] ^ PieceKeys[rook][rookTo];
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

// Shared body of both makes; `full` adds castling, rights, bishop pairs and the clock.
template <bool full>
inline void Make(int origin, int destination, int promotion) {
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
        MaterialBalance += sign * PieceTable[taken].value;
        PositionKey ^= PieceKeys[taken][takenFrom];
        PawnKey ^= PieceKeys[taken][takenFrom];
        LoseMan(taken, takenFrom, them);
        Board[takenFrom] = 0;
        undo.captured = static_cast<uint8_t>(taken);
        undo.capturedFrom = static_cast<uint8_t>(takenFrom);
        ShiftMan(slot, origin, destination, kind, kind, us);
        EnPassantSquare = NoSquare;
    } else {
        const bool doubleStep = kind == Pawn && std::abs(destination - origin) == 16;
        EnPassantSquare = doubleStep ? (origin + destination) / 2 : NoSquare;
        const int captured = Board[destination];
        if (captured) {
            resetsClock = true;
            MaterialBalance += sign * PieceTable[captured].value;
            PositionKey ^= PieceKeys[captured][destination];
            if (PieceTable[captured].kind == Pawn) PawnKey ^= PieceKeys[captured][destination];
            LoseMan(captured, destination, them);
            undo.captured = static_cast<uint8_t>(captured);
            undo.capturedFrom = static_cast<uint8_t>(destination);
            if (full) PositionFlags &= ~BishopPairLost(captured);
        }
        if (full) {
            uint32_t lost = CornerRights(origin) | CornerRights(destination);
            if (kind == King) {
                lost |= us == 0 ? (WhiteKingSideRight | WhiteQueenSideRight)
                                : (BlackKingSideRight | BlackQueenSideRight);
                if (std::abs(destination - origin) == 2) {
                    PositionFlags |= us == 0 ? WhiteCastled : BlackCastled;
                    CastleRook(undo, us, origin, destination);
                }
            }
            lost &= PositionFlags;
            PositionKey ^= CastleKeys(lost);
            PositionFlags &= ~lost;
        }
        int newKind = kind;
        if (promotion >= Knight && promotion <= Queen) {
            newKind = promotion;
            PieceTable[slot].kind = promotion;
            PieceTable[slot].value = PieceValue[promotion];
            MaterialBalance += sign * (PieceValue[promotion] - PieceValue[Pawn]);
        }
        ShiftMan(slot, origin, destination, kind, newKind, us);
    }
    if (full) HalfmoveClock = resetsClock ? 0 : HalfmoveClock + 1;
    PositionFlags ^= BlackToMove;
    PositionKey ^= us == 0 ? WhiteMovedKey : BlackMovedKey;
    FinishMake();
}

}  // namespace

void MakeMove(int origin, int destination, int promotion) {
    Make<true>(origin, destination, promotion);
    TORVANELL_CHECK_POSITION("MakeMove");
}

void MakeCapture(int origin, int destination, int promotion) {
    Make<false>(origin, destination, promotion);
    TORVANELL_CHECK_POSITION("MakeCapture");
}

void MakeNullMove() {
    UndoRecord& u = UndoJournal[Ply];
    u.kind = UndoNull;
    u.flags = PositionFlags;
    u.enPassant = EnPassantSquare;
    EnPassantSquare = NoSquare;
    PositionFlags ^= BlackToMove;
    PositionKey ^= NullMoveKey;
    FinishMake();
    TORVANELL_CHECK_POSITION("MakeNullMove");
}

void UnmakeMove() {
    const int previous = Ply - 1;
    const UndoRecord& u = UndoJournal[previous];
    PositionKey = KeyHistory[previous];
    PawnKey = PawnKeyHistory[previous];
    PositionFlags = u.flags;
    EnPassantSquare = u.enPassant;
    Ply = previous;
    if (u.kind == UndoNull) {
        TORVANELL_CHECK_POSITION("UnmakeMove");
        return;
    }

    std::memcpy(ColourMask, u.colourMask, sizeof(ColourMask));
    std::memcpy(KindMask, u.kindMask, sizeof(KindMask));
    HalfmoveClock = u.halfmoveClock;
    MaterialBalance = u.material;
    WhitePieceCount = u.whiteCount;
    BlackPieceCount = u.blackCount;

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
    TORVANELL_CHECK_POSITION("UnmakeMove");
}

}  // namespace position
