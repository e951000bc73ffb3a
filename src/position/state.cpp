/*
 * Defines the one global position, initially empty with no en-passant square, and its per-ply
 * arrays, sized one entry beyond index StackPlies.
 */
#include "position/state.h"

namespace position {

namespace {
constexpr PositionRecords NoPosition() {
    PositionRecords p{};
    p.now.enPassant = NoSquare;
    return p;
}
}  // namespace

PositionRecords Current = NoPosition();

uint64_t KeyHistory[StackPlies + 2];
uint64_t PawnKeyHistory[StackPlies + 2];
uint8_t InCheckAtPly[StackPlies + 2];
UndoRecord UndoJournal[StackPlies + 2];
MoveList MoveLists[StackPlies + 2];

int32_t StackHighWater = SearchMargin + 1;

}  // namespace position
