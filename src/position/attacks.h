// position/attacks.h — every check question: is a king attacked, would a move
// expose it, did the move just made give check?
#pragma once
#include "position/castling.h"
#include "position/geometry.h"
#include "position/state.h"

namespace position {

// True when the king of `side` (0 White, 1 Black) stands attacked now.
bool KingAttacked(int side);

// True when moving `slot` from `origin` to `destination` would leave the king of
// `side` attacked. Outside check (InCheckAtPly[Ply] clear) and for a non-king move
// only the line from the king through `origin` is examined: exact for legality.
// Move ordering's check bonus is this test asked about the enemy king, worked out
// there from masks prepared once per list.
bool LeavesKingAttacked(int side, int slot, int origin, int destination);

// Is the side now to move in check after the move just made from `from` to `to`?
// Looks only along the lines through the two squares and at the knight jumps onto
// the king, which misses only the checks NeedsFullCheckTest foresees.
bool GivesCheck(int from, int to);

// Decided before the move: castling and the pawn moves that neither advance one
// square nor capture on their destination (en passant, double steps) can give
// checks that GivesCheck misses. Castling in Chess960 is a king move onto a man.
inline bool NeedsFullCheckTest(int kind, int from, int to, bool destinationOccupied) {
    const int step = to - from;
    if (kind == King) return step == 2 || step == -2 || (destinationOccupied && Chess960Castling);
    if (kind == Pawn) return step != RankStep && step != -RankStep && !destinationOccupied;
    return false;
}

// Is the side now to move in check after the move from `from` to `to`, with
// `fullTest` from NeedsFullCheckTest?
inline bool MoveGaveCheck(bool fullTest, int from, int to) {
    return fullTest ? KingAttacked(SideToMove()) : GivesCheck(from, to);
}

}  // namespace position
