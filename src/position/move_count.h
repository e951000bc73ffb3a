// position/move_count.h — legal moves counted from the masks alone, over one ply or
// two: the last plies of perft, which are neither listed in order nor played.
#pragma once
#include <cstdint>

#include "position/legality.h"

namespace position {

// The number of moves GenerateMoves would list for `p`.
int CountMoves(const MaskPosition& p);

// The sum, over the legal moves of `p`, of the legal moves of the position each
// leads to: perft of depth 2 from `p`.
uint64_t CountMovesTwoPlies(const MaskPosition& p);

// CountMoves of the current position.
inline int CountLegalMoves() { return CountMoves(CurrentMasks()); }

}  // namespace position
