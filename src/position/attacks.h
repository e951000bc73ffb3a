// position/attacks.h — is a king attacked, and would a move expose it?
#pragma once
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

}  // namespace position
