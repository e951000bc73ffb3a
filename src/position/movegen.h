// position/movegen.h — legal moves and captures, listed in a fixed order.
#pragma once
#include "position/state.h"

namespace position {

// Fills and returns MoveLists[Ply] with every legal move, in slot order and, per
// man, in the order of its geometry tables. Castling is tried only when
// InCheckAtPly[Ply] is clear, so the caller sets that flag first (checked in the
// sanitizer build).
MoveList& GenerateMoves();

// Fills and returns MoveLists[Ply] with the legal captures (king excluded as a
// victim) and all promotions, slots in decreasing order. No castling, no en passant.
MoveList& GenerateCaptures();

// Sets InCheckAtPly[Ply] for the position, then GenerateMoves.
MoveList& GenerateLegalMoves();

// True when (from, to, promotion 2..5 or -1) is one of the legal moves here; the
// list of the current ply is left filled.
bool IsLegalMove(int from, int to, int promotion);

}  // namespace position
