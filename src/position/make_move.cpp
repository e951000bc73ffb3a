#include "position/make_move.h"

#include "position/invariants.h"
#include "position/move_effect.h"
#include "position/state.h"
#include "position/tables.h"

namespace position {

namespace {

// XOR of the castling keys of a set of rights (Current().now.flags bits 1..4).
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
    UndoRecord& u = UndoJournal[position::PlyRow()];
    u.saved = Current().now;
    u.kind = kind;
    u.captured = 0;
    u.rook = 0;
    return u;
}

template <Mode mode>
inline void FinishMake() {
    ++Current().ply;
    ++Current().row;
    if (mode == Mode::Perft) return;
    KeyHistory[position::PlyRow()] = Current().positionKey;
    PawnKeyHistory[position::PlyRow()] = Current().pawnKey;
}

// The bishop-pair flag of the side that owns `captured` goes when one of its two
// role bishops is taken.
inline uint32_t BishopPairLost(int captured) {
    const int side = SlotSide(captured);
    const int first = RoleSlot(side, FirstBishopSlot);
    if (captured != first && captured != first + 1) return 0;
    return side == 0 ? WhiteBishopPair : BlackBishopPair;
}

// Castling, en passant and promotion do more than move one man and take what stands
// on its destination. One branch: the tests are combined without short cuts, since
// the kind of the mover is no pattern to predict. Castling is the king's step of two
// files; in Chess960, where it is the king taking its own rook, every king move takes
// the rare path, which tells castling apart.
inline bool IsRareMove(int kind, int origin, int destination, int promotion) {
    const bool promotes = static_cast<unsigned>(promotion - Knight) <= Queen - Knight;
    const bool enPassant = (kind == Pawn) & (destination == Current().now.enPassant);
    // Two files either way: destination - origin + 2 is 0 or 4.
    const bool twoFiles = (static_cast<unsigned>(destination - origin + 2) & ~4u) == 0;
    const bool castles = (kind == King) & (twoFiles | Chess960Castling);
    return promotes | enPassant | castles;
}

// The key of the side that moves, chosen without a branch.
inline uint64_t MoverKey(int us) {
    return WhiteMovedKey ^ ((WhiteMovedKey ^ BlackMovedKey) & (0 - static_cast<uint64_t>(us)));
}

// All ones for a pawn, else none: the pawn key follows pawns only.
constexpr uint64_t PawnKeyMask[7] = {0, ~uint64_t{0}, 0, 0, 0, 0, 0};

// The rest of a rare move, once the man has moved as any other: the promoted man's
// new kind or the pawn taken en passant.
template <Mode mode>
inline void FinishRareMove(UndoRecord& undo, int slot, int destination, int promotion, int us) {
    constexpr bool keys = mode != Mode::Perft;  // keys, material and counts
    const int sign = us == 0 ? 1 : -1;
    if (static_cast<unsigned>(promotion - Knight) <= Queen - Knight) {
        ChangeKind(Current().now.kindMask, Pawn, promotion, SquareBit(destination));
        Current().pieceTable[slot].kind = promotion;
        Current().pieceTable[slot].value = PieceValue[promotion];
        if (keys) {
            Current().pawnKey ^= PieceKeys[slot][destination];
            Current().now.material += sign * (PieceValue[promotion] - PieceValue[Pawn]);
        }
    } else if (Current().pieceTable[slot].kind == Pawn) {
        const int them = us ^ 1;
        const int takenFrom = EnPassantVictim(us, destination);
        const int taken = Current().board[takenFrom];
        if (keys) {
            Current().now.material += sign * Current().pieceTable[taken].value;
            Current().positionKey ^= PieceKeys[taken][takenFrom];
            Current().pawnKey ^= PieceKeys[taken][takenFrom];
            if (them == 0) --Current().now.whiteCount; else --Current().now.blackCount;
        }
        ToggleMan(Current().now.colourMask, Current().now.kindMask, them, Pawn, SquareBit(takenFrom));
        Current().pieceTable[taken].square = NoSquare;
        Current().board[takenFrom] = 0;
        undo.captured = static_cast<uint8_t>(taken);
        undo.capturedFrom = static_cast<uint8_t>(takenFrom);
    }
}

template <Mode mode>
void MakeRareMove(int origin, int destination, int promotion);

// Castling: king and rook both leave their squares before either lands, since in
// Chess960 one may land where the other stood, or stay where it is. No capture, no
// en-passant square; the king's home takes both rights of its side.
template <Mode mode>
inline void MakeCastling(int origin, int destination) {
    constexpr bool keys = mode != Mode::Perft;
    const int us = SideToMove();
    const CastlingSquares& c = CastlingRules[us][destination > origin ? KingSide : QueenSide];
    const int king = Current().board[origin], rook = Current().board[c.rookFrom];
    UndoRecord& undo = BeginUndo(UndoMove);
    undo.slot = static_cast<uint8_t>(king);
    undo.from = static_cast<uint8_t>(origin);
    undo.to = static_cast<uint8_t>(c.kingTo);
    undo.oldKind = King;
    undo.rook = static_cast<uint8_t>(rook);
    undo.rookFrom = static_cast<uint8_t>(c.rookFrom);
    // Board[0] is no square: clearing it leaves the king's home to the king's return.
    undo.rookTo = static_cast<uint8_t>(c.rookTo == origin ? 0 : c.rookTo);
    Current().now.enPassant = NoSquare;
    const uint32_t lost = RightsLost(origin, destination) & Current().now.flags;
    if (keys) {
        Current().positionKey ^= PieceKeys[king][origin] ^ PieceKeys[king][c.kingTo] ^ PieceKeys[rook][c.rookFrom] ^
                       PieceKeys[rook][c.rookTo] ^ MoverKey(us) ^ CastleKeys(lost);
    }
    Current().now.flags &= ~lost;
    Current().board[origin] = 0;
    Current().board[c.rookFrom] = 0;
    Current().board[c.kingTo] = king;
    Current().board[c.rookTo] = rook;
    Current().pieceTable[king].square = c.kingTo;
    Current().pieceTable[rook].square = c.rookTo;
    CastleOnMasks(Current().now.colourMask, Current().now.kindMask, us, c);
    if (mode == Mode::Full) {
        ++Current().now.halfmoveClock;
        Current().now.flags |= us == 0 ? WhiteCastled : BlackCastled;
    }
    Current().now.flags ^= BlackToMove;
    FinishMake<mode>();
}

// Every make: the man moves and takes what stands on its destination, and a rare
// move does the rest. The rare moves take a copy of this make out of line (`rare`
// set), so that the common moves test for them once and stay short. No capture
// reads slot 0, which has no value, kind or keys, so the keys and material take the
// captured man without a test.
template <Mode mode, bool rare = false>
inline void Make(int origin, int destination, int promotion) {
    constexpr bool full = mode == Mode::Full;
    constexpr bool keys = mode != Mode::Perft;
    constexpr bool castling = mode != Mode::Capture;
    const int slot = Current().board[origin];
    const int kind = Current().pieceTable[slot].kind;
    if (!rare && IsRareMove(kind, origin, destination, promotion))
        return MakeRareMove<mode>(origin, destination, promotion);
    const int us = SideToMove(), them = us ^ 1;
    // Quiescence never castles; its make keeps no rights.
    if constexpr (rare && mode != Mode::Capture) {
        const bool ontoOwn = (Current().now.colourMask[us] >> (destination - 1)) & 1;
        if (kind == King && (!Chess960Castling || ontoOwn)) return MakeCastling<mode>(origin, destination);
    }
    const int captured = Current().board[destination];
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
    Current().now.enPassant = (origin + destination) / 2 | (doubleStep - 1);
    if (keys) {
        const uint64_t moved = PieceKeys[slot][origin] ^ PieceKeys[slot][destination];
        const uint64_t taken = PieceKeys[captured][destination];
        Current().positionKey ^= moved ^ taken ^ MoverKey(us);
        Current().pawnKey ^= (moved & PawnKeyMask[kind]) ^ (taken & PawnKeyMask[Current().pieceTable[captured].kind]);
        Current().now.material += (1 - 2 * us) * Current().pieceTable[captured].value;
    }
    const uint64_t fromBit = SquareBit(origin), toBit = SquareBit(destination);
    if (captured) {
        ToggleMan(Current().now.colourMask, Current().now.kindMask, them, Current().pieceTable[captured].kind, toBit);
        Current().pieceTable[captured].square = NoSquare;
        if (keys) {
            Current().now.whiteCount -= them == 0;
            Current().now.blackCount -= them == 1;
        }
        if (full) Current().now.flags &= ~BishopPairLost(captured);
    }
    if (castling) {
        // Rights are rarely lost: one test skips the four key tests.
        const uint32_t lost = RightsLost(origin, destination) & Current().now.flags;
        if (lost) {
            if (keys) Current().positionKey ^= CastleKeys(lost);
            Current().now.flags &= ~lost;
        }
    }
    Current().board[destination] = slot;
    Current().board[origin] = 0;
    Current().pieceTable[slot].square = destination;
    ToggleMan(Current().now.colourMask, Current().now.kindMask, us, kind, fromBit | toBit);
    if (full) {
        const int keeps = (kind != Pawn) & (captured == 0);  // the clock, else it restarts
        Current().now.halfmoveClock = (Current().now.halfmoveClock + 1) & -keeps;
    }
    Current().now.flags ^= BlackToMove;
    if (rare) FinishRareMove<mode>(undo, slot, destination, promotion, us);
    FinishMake<mode>();
}

template <Mode mode>
[[gnu::noinline]] void MakeRareMove(int origin, int destination, int promotion) {
    Make<mode, true>(origin, destination, promotion);
}

// Puts back what every make changed on the board and the piece table.
inline void RestoreMen(const UndoRecord& u) {
    const int slot = u.slot;
    Current().board[u.to] = 0;
    Current().board[u.from] = slot;
    Current().pieceTable[slot].square = u.from;
    Current().pieceTable[slot].kind = u.oldKind;
    Current().pieceTable[slot].value = PieceValue[u.oldKind];
    if (u.captured) {
        Current().board[u.capturedFrom] = u.captured;
        Current().pieceTable[u.captured].square = u.capturedFrom;
    }
    // A king that landed on its rook's home has been cleared from it above; a rook
    // that landed on its king's home is recorded as having gone to no square.
    if (u.rook) {
        Current().board[u.rookTo] = 0;
        Current().board[u.rookFrom] = u.rook;
        Current().pieceTable[u.rook].square = u.rookFrom;
    }
}

}  // namespace

void MakeMove(int origin, int destination, int promotion) {
    Make<Mode::Full>(origin, destination, promotion);
    TORVANELL_CHECK_POSITION("MakeMove");
}

uint64_t ChildKey(const Move& m) {
    const int slot = m.slot, to = m.to;
    const int origin = Current().pieceTable[slot].square;
    uint64_t key = Current().positionKey ^ PieceKeys[slot][origin] ^ PieceKeys[slot][to] ^ PieceKeys[Current().board[to]][to] ^
                   MoverKey(SideToMove());
    const uint32_t lost = RightsLost(origin, to) & Current().now.flags;
    if (lost) key ^= CastleKeys(lost);
    return key;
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
    Current().now.enPassant = NoSquare;
    Current().now.flags ^= BlackToMove;
    Current().positionKey ^= NullMoveKey;
    FinishMake<Mode::Full>();
    TORVANELL_CHECK_POSITION("MakeNullMove");
}

void UnmakeMove() {
    const int previous = Current().row - 1;
    const UndoRecord& u = UndoJournal[previous];
    Current().positionKey = KeyHistory[previous];
    Current().pawnKey = PawnKeyHistory[previous];
    Current().now = u.saved;
    --Current().ply;
    Current().row = previous;
    if (u.kind != UndoNull) RestoreMen(u);
    TORVANELL_CHECK_POSITION("UnmakeMove");
}

void UnmakePerftMove() {
    --Current().ply;
    --Current().row;
    const UndoRecord& u = UndoJournal[position::PlyRow()];
    Current().now = u.saved;
    RestoreMen(u);
    TORVANELL_CHECK_MEN("UnmakePerftMove");
}

}  // namespace position
