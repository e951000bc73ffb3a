#include "position/state.h"

namespace position {

int32_t Board[65];
PieceRecord PieceTable[33];
uint32_t PositionFlags;
int32_t EnPassantSquare = NoSquare;
int32_t HalfmoveClock;
int32_t MaterialBalance;
int32_t WhitePieceCount;
int32_t BlackPieceCount;
uint64_t PositionKey;
uint64_t PawnKey;
int32_t Ply;

uint64_t ColourMask[2];
uint64_t KindMask[7];

uint64_t KeyHistory[StackPlies + 2];
uint64_t PawnKeyHistory[StackPlies + 2];
uint8_t InCheckAtPly[StackPlies + 2];
UndoRecord UndoJournal[StackPlies + 2];
MoveList MoveLists[StackPlies + 2];

int32_t StackHighWater = SearchMargin + 1;

}  // namespace position
