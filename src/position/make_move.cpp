#include "position/make_move.h"

#include <cstdlib>
#include <cstring>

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

// Moves slot `s` from `o` to `d` on the board, masks and keys; `k` is its kind before
// the move, `newKind` after (differs on promotion).
inline void ShiftMan(int s, int o, int d, int k, int newKind, int side) {
    PositionKey ^= PieceKeys[s][o] ^ PieceKeys[s][d];
    if (k == Pawn) PawnKey ^= PieceKeys[s][o];
    if (newKind == Pawn) PawnKey ^= PieceKeys[s][d];
    Board[d] = s;
    Board[o] = 0;
    PieceTable[s].square = d;
    ColourMask[side] ^= SquareBit(o) | SquareBit(d);
    KindMask[k] ^= SquareBit(o);
    KindMask[newKind] ^= SquareBit(d);
}

// Shared body of both makes; `full` adds castling, rights, bishop pairs and the clock.
template <bool full>
inline void Make(int o, int d, int promotion) {
    const int us = SideToMove(), them = us ^ 1;
    const int sign = us == 0 ? 1 : -1;
    const int s = Board[o];
    const int k = PieceTable[s].kind;
    UndoRecord& u = BeginUndo(UndoMove);
    u.slot = static_cast<uint8_t>(s);
    u.from = static_cast<uint8_t>(o);
    u.to = static_cast<uint8_t>(d);
    u.oldKind = static_cast<uint8_t>(k);

    bool reset = k == Pawn;
    if (k == Pawn && d == EnPassantSquare) {
        const int e = us == 0 ? d - 8 : d + 8;
        const int p = Board[e];
        MaterialBalance += sign * PieceTable[p].value;
        PositionKey ^= PieceKeys[p][e];
        PawnKey ^= PieceKeys[p][e];
        LoseMan(p, e, them);
        Board[e] = 0;
        u.captured = static_cast<uint8_t>(p);
        u.capturedFrom = static_cast<uint8_t>(e);
        ShiftMan(s, o, d, k, k, us);
        EnPassantSquare = NoSquare;
    } else {
        EnPassantSquare = (k == Pawn && std::abs(d - o) == 16) ? (o + d) / 2 : NoSquare;
        const int c = Board[d];
        if (c) {
            reset = true;
            MaterialBalance += sign * PieceTable[c].value;
            PositionKey ^= PieceKeys[c][d];
            if (PieceTable[c].kind == Pawn) PawnKey ^= PieceKeys[c][d];
            LoseMan(c, d, them);
            u.captured = static_cast<uint8_t>(c);
            u.capturedFrom = static_cast<uint8_t>(d);
            if (full) {
                if (us == 0 && (c == 27 || c == 28)) PositionFlags &= ~BlackBishopPair;
                if (us == 1 && (c == 11 || c == 12)) PositionFlags &= ~WhiteBishopPair;
            }
        }
        if (full) {
            uint32_t lost = CornerRights(o) | CornerRights(d);
            if (k == King) {
                lost |= us == 0 ? (WhiteKingSideRight | WhiteQueenSideRight)
                                : (BlackKingSideRight | BlackQueenSideRight);
                if (std::abs(d - o) == 2) {
                    PositionFlags |= us == 0 ? WhiteCastled : BlackCastled;
                    const int base = us == 0 ? 0 : 56;
                    const int rookFrom = d > o ? base + 8 : base + 1;
                    const int rookTo = d > o ? base + 6 : base + 4;
                    const int r = Board[rookFrom];
                    PositionKey ^= PieceKeys[r][rookFrom] ^ PieceKeys[r][rookTo];
                    Board[rookTo] = r;
                    Board[rookFrom] = 0;
                    PieceTable[r].square = rookTo;
                    ColourMask[us] ^= SquareBit(rookFrom) | SquareBit(rookTo);
                    KindMask[Rook] ^= SquareBit(rookFrom) | SquareBit(rookTo);
                    u.rook = static_cast<uint8_t>(r);
                    u.rookFrom = static_cast<uint8_t>(rookFrom);
                    u.rookTo = static_cast<uint8_t>(rookTo);
                }
            }
            lost &= PositionFlags;
            PositionKey ^= CastleKeys(lost);
            PositionFlags &= ~lost;
        }
        int newKind = k;
        if (promotion >= Knight && promotion <= Queen) {
            newKind = promotion;
            PieceTable[s].kind = promotion;
            PieceTable[s].value = PieceValue[promotion];
            MaterialBalance += sign * (PieceValue[promotion] - PieceValue[Pawn]);
        }
        ShiftMan(s, o, d, k, newKind, us);
    }
    if (full) HalfmoveClock = reset ? 0 : HalfmoveClock + 1;
    PositionFlags ^= BlackToMove;
    PositionKey ^= us == 0 ? WhiteMovedKey : BlackMovedKey;
    FinishMake();
}

}  // namespace

void MakeMove(int origin, int destination, int promotion) { Make<true>(origin, destination, promotion); }

void MakeCapture(int origin, int destination, int promotion) { Make<false>(origin, destination, promotion); }

void MakeNullMove() {
    UndoRecord& u = UndoJournal[Ply];
    u.kind = UndoNull;
    u.flags = PositionFlags;
    u.enPassant = EnPassantSquare;
    EnPassantSquare = NoSquare;
    PositionFlags ^= BlackToMove;
    PositionKey ^= NullMoveKey;
    FinishMake();
}

void UnmakeMove() {
    const int p = Ply - 1;
    const UndoRecord& u = UndoJournal[p];
    PositionKey = KeyHistory[p];
    PawnKey = PawnKeyHistory[p];
    PositionFlags = u.flags;
    EnPassantSquare = u.enPassant;
    Ply = p;
    if (u.kind == UndoNull) return;

    std::memcpy(ColourMask, u.colourMask, sizeof(ColourMask));
    std::memcpy(KindMask, u.kindMask, sizeof(KindMask));
    HalfmoveClock = u.halfmoveClock;
    MaterialBalance = u.material;
    WhitePieceCount = u.whiteCount;
    BlackPieceCount = u.blackCount;

    const int s = u.slot;
    Board[u.to] = 0;
    Board[u.from] = s;
    PieceTable[s].square = u.from;
    PieceTable[s].kind = u.oldKind;
    PieceTable[s].value = PieceValue[u.oldKind];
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

}  // namespace position
