// position/state.h — the one global position and its per-ply stack.
//
// The position is a piece list (32 slots with fixed roles) with a board beside it
// that maps each square to the slot standing there. Squares run 1 (a1) .. 64 (h8),
// -1 meaning no square. Alongside, occupancy bitboards (bit sq-1 for square sq) are
// kept by every make and unmake so that attack and legality tests are a few masks
// instead of ray walks.
#pragma once
#include <cstdint>

#include "platform/thread_slots.h"

namespace position {

using Square = int;
constexpr Square NoSquare = -1;

// Piece kinds; 0 is the kind of slot 0 (no piece), -1 a slot a FEN setup left empty.
enum : int { Pawn = 1, Knight = 2, Bishop = 3, Rook = 4, Queen = 5, King = 6 };
constexpr int PieceValue[7] = {0, 100, 325, 325, 500, 975, 0};

// Slot roles. White's men use slots 1..16 and Black's the same roles 16 higher:
// pawns from 1, knights 9 and 10, bishops 11 and 12, rooks 13 and 14, queen 15,
// king 16. A promoted pawn keeps its slot; a FEN's extra men take pawn slots.
constexpr int BlackSlotOffset = 16;
constexpr int FirstPawnSlot = 1;
constexpr int FirstKnightSlot = 9;
constexpr int FirstBishopSlot = 11;
constexpr int FirstRookSlot = 13;
constexpr int QueenSlot = 15;
constexpr int WhiteKingSlot = 16;
constexpr int BlackKingSlot = 32;
// Slot of a role (one of the constants above) for side 0 (White) or 1 (Black).
constexpr int RoleSlot(int side, int whiteSlot) { return whiteSlot + side * BlackSlotOffset; }

// Current().now.flags bits.
enum : uint32_t {
    BlackToMove = 0x1,
    WhiteKingSideRight = 0x2,
    WhiteQueenSideRight = 0x4,
    BlackKingSideRight = 0x8,
    BlackQueenSideRight = 0x10,
    WhiteCastled = 0x20,
    BlackCastled = 0x40,
    WhiteBishopPair = 0x80,
    BlackBishopPair = 0x100,
};
// A new game: White to move, every castling right, both bishop pairs.
constexpr uint32_t ResetFlags = WhiteKingSideRight | WhiteQueenSideRight | BlackKingSideRight |
                                BlackQueenSideRight | WhiteBishopPair | BlackBishopPair;

// The per-ply stack holds the game plies and, above the last of them, room for a
// search. Game moves past MaxGamePlies are refused so that a search always has
// SearchMargin plies left; the search stops deepening at StackPlies - 1.
constexpr int SearchMargin = 256;
constexpr int MaxGamePlies = 12000;
constexpr int StackPlies = MaxGamePlies + SearchMargin;  // valid plies 1..StackPlies

// Room for every legal move of any position (218 is the known maximum).
constexpr int MaxMoves = 256;

struct PieceRecord {
    int32_t square;  // -1 when captured or not placed
    int32_t kind;
    int32_t value;
};

// A move: moving slot, destination, promotion kind (255 none) and ordering score.
// The origin is the slot's square at the time the move is made.
struct Move {
    uint8_t slot;
    uint8_t to;
    uint8_t promo;
    int16_t score;
};
constexpr uint8_t NoPromotion = 255;
constexpr uint8_t NoMoveSlot = 255;

// Entries 1..count are the moves; entry 0 is never used.
struct MoveList {
    int count;
    Move moves[MaxMoves + 1];
};

// The records every make may change but the board, piece table and keys: the masks
// and the counters. Together, so that a make saves them and an unmake puts them
// back with a few wide moves.
struct Reversible {
    uint64_t colourMask[2];  // occupancy by colour (0 White, 1 Black)
    uint64_t kindMask[7];    // occupancy by kind (index 1..6, both colours)
    uint32_t flags;
    int32_t enPassant;
    int32_t halfmoveClock;
    int32_t material;        // White's values minus Black's
    int32_t whiteCount;
    int32_t blackCount;
};

// What one make changed, enough for UnmakeMove to put every field back.
struct UndoRecord {
    Reversible saved;
    uint8_t kind;          // UndoMove, UndoNull
    uint8_t slot;          // the man that moved
    uint8_t from;
    uint8_t to;
    uint8_t captured;      // slot taken (0 none)
    uint8_t capturedFrom;  // its square (differs from `to` en passant)
    uint8_t rook;          // castling rook slot (0 none)
    uint8_t rookFrom;
    uint8_t rookTo;        // 0 when it is the king's origin
    uint8_t oldKind;       // mover's kind before a promotion
};
enum : uint8_t { UndoMove = 1, UndoNull = 2 };

// ---- the position -------------------------------------------------------------
// One object per search thread, in the thread's own storage: reached as cheaply as a
// global (no base register), and copied whole when a helper thread takes the root.
struct alignas(64) PositionRecords {
    Reversible now;
    uint64_t positionKey;
    uint64_t pawnKey;
    int32_t ply;
    int32_t board[65];            // slot on each square, 0 empty; [0] unused
    PieceRecord pieceTable[33];   // [0] is always {0, 0, 0}
    // The row of the per-ply stack for `ply`, moving with it: the main thread's rows
    // are the plies themselves, a helper thread's its own (see PlyStack).
    int32_t row;
};
// No position set up yet.
constexpr PositionRecords NoPosition() {
    PositionRecords p{};
    p.now.enPassant = NoSquare;
    return p;
}
// Each thread's own position: Current().
using CurrentRecords = platform::ThreadRecords<PositionRecords, NoPosition, 0>;
inline PositionRecords& Current() { return CurrentRecords::Get(); }

// ---- the per-ply stack ----------------------------------------------------------
// With the position, the state a search thread needs of its own, one row per ply.
// The main thread's rows are the plies 0..StackPlies + 1 of the game and its search;
// each helper thread of a parallel search has HelperRows more of its own, for the
// plies from HelperKeyRows below the root (the keys repetitions are found among) up.
// Fixed addresses for all, so that the hot loops need no base register for them.
// Nothing in it is set before use, so that it takes no room in the program file and
// no page of memory until a game or a helper reaches it; the names below are its
// fields.
constexpr int MaxSearchThreads = 64;
constexpr int HelperKeyRows = 104;
constexpr int HelperRows = 304;
constexpr int PlyRows = StackPlies + 2 + (MaxSearchThreads - 1) * HelperRows;

struct PlyStack {
    uint64_t keyHistory[PlyRows];
    uint64_t pawnKeyHistory[PlyRows];
    uint8_t inCheckAtPly[PlyRows];
    UndoRecord undoJournal[PlyRows];
    MoveList moveLists[PlyRows];
};
extern PlyStack Stack;

inline constexpr uint64_t (&KeyHistory)[PlyRows] = Stack.keyHistory;
inline constexpr uint64_t (&PawnKeyHistory)[PlyRows] = Stack.pawnKeyHistory;
inline constexpr uint8_t (&InCheckAtPly)[PlyRows] = Stack.inCheckAtPly;
inline constexpr UndoRecord (&UndoJournal)[PlyRows] = Stack.undoJournal;
inline constexpr MoveList (&MoveLists)[PlyRows] = Stack.moveLists;

// Highest ply whose per-ply rows may hold data since the last reset; the reset
// clears rows up to here rather than the whole stack.
extern thread_local constinit int32_t StackHighWater;

// The row of the per-ply stack (and of the search's per-ply tables) for a ply.
inline int PlyRow() { return Current().row; }
inline int RowOf(int ply) { return ply + (Current().row - Current().ply); }

inline int SideToMove() { return static_cast<int>(Current().now.flags & BlackToMove); }
inline int SlotSide(int slot) { return slot > BlackSlotOffset ? 1 : 0; }
constexpr uint64_t SquareBit(int square) { return uint64_t{1} << (square - 1); }
inline uint64_t Occupied() { return Current().now.colourMask[0] | Current().now.colourMask[1]; }
inline int KingSlot(int side) { return side ? BlackKingSlot : WhiteKingSlot; }
inline int KingSquare(int side) { return Current().pieceTable[KingSlot(side)].square; }

// Marks plies up to `ply` as possibly written (for the next reset to clear).
inline void TouchPly(int ply) {
    if (ply > StackHighWater) StackHighWater = ply;
}

}  // namespace position
